// What the user can take home: any bytes as a file, the canvas as PNG,
// and the frames of the last run as an animated GIF (each frame as it
// was drawn, shown 2/100 s, as the command line's GIF recording does).

import { GIFEncoder } from 'gifenc';

// Recorded GIF bytes past this stop the recording, so that an endless
// animation cannot take the page's memory.
const RECORDING_LIMIT_BYTES = 64 * 1024 * 1024;
const FRAME_CENTISECONDS = 2;
const GIF_TRAILER = 0x3b;

export function download(name, bytes, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type: type || 'application/octet-stream' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

export function canvasPng(canvas) {
  return new Promise((resolve) => canvas.toBlob((blob) => blob.arrayBuffer().then((buffer) => resolve(new Uint8Array(buffer))), 'image/png'));
}

// The recording of one run: frames are encoded as they arrive.
export function gifRecorder(width, height) {
  let encoder = null;
  let palette = null;
  let frames = 0;
  let full = false;
  return {
    start() {
      encoder = GIFEncoder();
      frames = 0;
      full = false;
    },
    palette(rgb) {
      palette = [];
      for (let i = 0; i < 256; ++i) palette.push([rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]]);
    },
    frame(pixels) {
      if (!encoder || !palette || full) return;
      encoder.writeFrame(pixels, width, height, { palette: frames === 0 ? palette : undefined, delay: FRAME_CENTISECONDS * 10, repeat: 0 });
      frames += 1;
      full = encoder.bytesView().length > RECORDING_LIMIT_BYTES;
    },
    frames: () => frames,
    full: () => full,
    // The GIF of the frames so far, or null when none was drawn.
    bytes() {
      if (!encoder || frames === 0) return null;
      const body = encoder.bytesView();
      const file = new Uint8Array(body.length + 1);
      file.set(body);
      file[body.length] = GIF_TRAILER;
      return file;
    },
  };
}
