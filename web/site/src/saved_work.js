// The user's work kept in the browser: the script, its name, the
// pre-filled input and the work folder's files, saved as they change and
// restored at the next visit; and the script carried in the page address
// (compressed) by Share.

const KEY = 'kavrin-playground-work';
// Files larger than this in all are not kept across visits.
const KEPT_FILE_BYTES = 2 * 1024 * 1024;

function toBase64(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  return btoa(text);
}

function fromBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// {script, name, stdin, files: Map} as saved, or null.
export function savedWork() {
  try {
    const saved = JSON.parse(localStorage.getItem(KEY));
    if (!saved || typeof saved.script !== 'string') return null;
    const files = new Map();
    for (const [name, data] of Object.entries(saved.files || {})) files.set(name, fromBase64(data));
    return { script: saved.script, name: saved.name || 'script', stdin: saved.stdin || '', files };
  } catch (e) {
    return null;
  }
}

export function saveWork({ script, name, stdin, files }) {
  const kept = {};
  let size = 0;
  for (const [fileName, bytes] of files) {
    size += bytes.length;
    if (size > KEPT_FILE_BYTES) break;
    kept[fileName] = toBase64(bytes);
  }
  try {
    localStorage.setItem(KEY, JSON.stringify({ script, name, stdin, files: kept }));
  } catch (e) {
    // the browser's storage is full or refused: the work stays in the page
  }
}

async function streamBytes(bytes, transform) {
  const stream = new Blob([bytes]).stream().pipeThrough(transform);
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// The address fragment that carries the script: #name=...&script=...
export async function shareFragment(name, script) {
  const packed = await streamBytes(new TextEncoder().encode(script), new CompressionStream('deflate-raw'));
  const data = toBase64(packed).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  return `#name=${encodeURIComponent(name)}&script=${data}`;
}

// {name, script} of an address fragment made by shareFragment, or null.
export async function sharedScript(fragment) {
  const fields = new URLSearchParams(fragment.replace(/^#/, ''));
  const data = fields.get('script');
  if (!data) return null;
  try {
    const packed = fromBase64(data.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = await streamBytes(packed, new DecompressionStream('deflate-raw'));
    return { name: fields.get('name') || 'script', script: new TextDecoder().decode(bytes) };
  } catch (e) {
    return null;
  }
}
