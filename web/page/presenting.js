// Pictures on canvases: exactly the parts of a surface that changed, put from the
// surface's RGBA copy in the module's memory; and the mazes the page animates, all on one
// loop of the browser's animation frames that rests while every maze waits.
(function (page) {
  "use strict";

  // A surface's RGBA copy as an ImageData, made again when the module's memory has grown
  // (which replaces the buffer under it).
  const images = new Map();
  function imageOf(handle) {
    const M = page.M;
    let image = images.get(handle);
    if (!image || image.buffer !== M.HEAPU8.buffer) {
      const width = M._vg_surface_width(handle);
      const height = M._vg_surface_height(handle);
      const pixels = new Uint8ClampedArray(M.HEAPU8.buffer, M._vg_surface_pixels(handle), width * height * 4);
      image = { buffer: M.HEAPU8.buffer, data: new ImageData(pixels, width, height) };
      images.set(handle, image);
    }
    return image.data;
  }

  // Puts the parts listed at word `at` of the module's memory (their number, then left,
  // top, right, bottom of each) on the canvas; false when there were none.
  function putParts(handle, context, at) {
    const words = page.M.HEAP32;
    const count = words[at];
    if (count === 0) return false;
    const image = imageOf(handle);
    for (let i = 0, w = at + 1; i < count; ++i, w += 4) {
      context.putImageData(image, 0, 0, words[w], words[w + 1], words[w + 2] - words[w], words[w + 3] - words[w + 1]);
    }
    return true;
  }

  function forget(handle) {
    images.delete(handle);
  }

  // How long each frame's work took (the module's frame and the putting), the last few
  // hundred, for the benchmark.
  const frameWork = [];
  const FRAME_WORK_KEPT = 2000;

  // One maze animating on a canvas: the saver's run of images at its pace. `create`
  // (width, height, seed, depth) makes the module's run, 0 when it cannot.
  class Animation {
    constructor(canvas, create, seed) {
      this.canvas = canvas;
      this.context = canvas.getContext("2d", { alpha: false });
      this.width = canvas.width;
      this.height = canvas.height;
      this.seed = seed;
      this.handle = create(this.width, this.height, seed, page.colourDepth());
      this.frames = 0;
      this.wakeAt = 0;  // the page's time before which a frame changes nothing
      // Nothing of this run is shown yet.
      delete canvas.dataset.frames;
      delete canvas.dataset.images;
      delete canvas.dataset.imageDone;
    }
    get ok() { return this.handle !== 0; }
    // The frame due at `now`, if one is: the module paces the ticks and frames itself.
    frame(now) {
      if (now < this.wakeAt) return;
      const M = page.M;
      const started = performance.now();
      const at = M._vg_run_frame_if_due(this.handle) >> 2;
      const ran = M.HEAP32[at] === 1;
      const sleep = M.HEAP32[at + 1];
      this.wakeAt = sleep < 0 ? Infinity : now + sleep;
      if (!ran) return;
      if (putParts(this.handle, this.context, at + 2)) {
        // What the canvas shows, for whoever looks from outside (the tests).
        const data = this.canvas.dataset;
        data.frames = String(++this.frames);
        data.images = String(this.images());
        if (M._vg_run_image_done(this.handle)) data.imageDone = ""; else delete data.imageDone;
      }
      frameWork.push(performance.now() - started);
      if (frameWork.length > FRAME_WORK_KEPT) frameWork.splice(0, frameWork.length - FRAME_WORK_KEPT);
    }
    images() { return page.M._vg_run_images(this.handle); }
    counts() {
      const at = page.M._vg_surface_counts(this.handle) >> 3;
      return { put: page.M.HEAPF64[at], changed: page.M.HEAPF64[at + 1] };
    }
    free() {
      if (this.handle) {
        forget(this.handle);
        page.M._vg_surface_free(this.handle);
      }
      this.handle = 0;
    }
  }

  // Every animation runs on one requestAnimationFrame loop, which stops while the page is
  // hidden (nothing is drawn then, and the pacer drops the time on return) and, while
  // every maze pauses, waits on a timer until the first of them goes on.
  const animations = new Set();
  let loopRunning = false;
  let timer = 0;
  const RESTING_MS = 100;
  function kickLoop() {
    if (loopRunning || animations.size === 0 || document.hidden) return;
    loopRunning = true;
    requestAnimationFrame(function frame(now) {
      loopRunning = false;
      if (document.hidden) return;
      for (const animation of animations) animation.frame(now);
      const wake = Math.min(...[...animations].map((a) => a.wakeAt));
      if (wake === Infinity) return;
      if (wake - now > RESTING_MS) {
        timer = setTimeout(() => { timer = 0; kickLoop(); }, wake - now - RESTING_MS / 2);
        return;
      }
      kickLoop();
    });
  }
  // Something changed that a resting loop must see now.
  function wake() {
    for (const animation of animations) animation.wakeAt = 0;
    if (timer) {
      clearTimeout(timer);
      timer = 0;
    }
    kickLoop();
  }
  document.addEventListener("visibilitychange", wake);

  function animate(animation) {
    animations.add(animation);
    wake();
  }

  function stopAnimating(animation) {
    animations.delete(animation);
    animation.free();
  }

  // Takes an animation off the loop, or puts it back, keeping its run.
  function hold(animation, held) {
    if (held) {
      animations.delete(animation);
    } else {
      animate(animation);
    }
  }

  // The figures of the benchmark (scripts/web-bench.sh).
  page.bench = {
    frameWork: () => frameWork.slice(),
    counts: () => [...animations].map((a) => ({ canvas: a.canvas.id, ...a.counts() })),
  };

  Object.assign(page, { putParts, forget, Animation, animate, stopAnimating, hold, wake });
})(page);
