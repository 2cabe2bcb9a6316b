// The canvas: the run's 640 x 480 frames of colour indices, drawn in the
// palette the run sent, at most one a repaint; and the keys pressed while
// it has the focus, as the bytes a terminal would send for them.

export function canvasView(canvas) {
  const context = canvas.getContext('2d');
  const colours = new Uint32Array(256);
  let pending = null;

  function draw(pixels) {
    const image = context.createImageData(canvas.width, canvas.height);
    const out = new Uint32Array(image.data.buffer);
    for (let i = 0; i < out.length; ++i) out[i] = colours[pixels[i]];
    context.putImageData(image, 0, 0);
  }

  return {
    palette(rgb) {
      const little = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
      for (let i = 0; i < 256; ++i) {
        const r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
        colours[i] = little ? (0xff000000 | (b << 16) | (g << 8) | r) >>> 0 : ((r << 24) | (g << 16) | (b << 8) | 0xff) >>> 0;
      }
    },
    // A frame is drawn at the next repaint; a newer one replaces it.
    frame(pixels) {
      const first = pending === null;
      pending = pixels;
      if (first) requestAnimationFrame(() => this.flush());
    },
    flush() {
      if (pending) draw(pending);
      pending = null;
    },
    clear() {
      pending = null;
      context.fillStyle = '#000';
      context.fillRect(0, 0, canvas.width, canvas.height);
    },
  };
}

const NAMED_KEYS = {
  Enter: [10], Tab: [9], Backspace: [8], Escape: [27], Delete: [27, 91, 51, 126],
  ArrowUp: [27, 91, 65], ArrowDown: [27, 91, 66], ArrowRight: [27, 91, 67], ArrowLeft: [27, 91, 68],
  Home: [27, 91, 72], End: [27, 91, 70],
};

// The bytes of a key press, or null for keys that send none (Shift ...).
export function keyBytes(event) {
  if (event.ctrlKey && !event.altKey && /^[a-z]$/i.test(event.key)) {
    return new Uint8Array([event.key.toUpperCase().charCodeAt(0) - 64]);
  }
  if (NAMED_KEYS[event.key]) return new Uint8Array(NAMED_KEYS[event.key]);
  if ([...event.key].length === 1 && !event.ctrlKey && !event.metaKey) return new TextEncoder().encode(event.key);
  return null;
}
