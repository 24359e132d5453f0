// Pictures on canvases: the part of a surface drawn since the last frame, and the mazes
// the page animates, all on one loop of the browser's animation frames.
(function (page) {
  "use strict";

  const FRAME_MS = 1000 / 60;
  // requestAnimationFrame comes a little early or late; a frame this close counts as due.
  const FRAME_SLACK_MS = 2;
  // putImageData in strips of at most this many pixels, so no copy gets large.
  const STRIP_PIXELS = 1 << 20;

  function present(handle, context) {
    const M = page.M;
    const at = M._vg_surface_take_changed(handle) >> 2;
    const [left, top, right, bottom] = M.HEAP32.subarray(at, at + 4);
    if (right <= left || bottom <= top) return false;
    const width = right - left;
    const rows = Math.max(1, Math.floor(STRIP_PIXELS / width));
    for (let y = top; y < bottom; y += rows) {
      const height = Math.min(rows, bottom - y);
      const pointer = M._vg_surface_rgba(handle, left, y, width, height);
      const pixels = new Uint8ClampedArray(M.HEAPU8.buffer, pointer, width * height * 4);
      context.putImageData(new ImageData(pixels, width, height), left, y);
    }
    return true;
  }

  // Frames at most 60 times a second, on the browser's animation frames. The ticks, 1000
  // a second, are the maze run's own: each frame runs those due since the one before.
  class FrameGate {
    constructor() {
      this.nextFrame = -Infinity;
    }
    due(now) {
      if (now + FRAME_SLACK_MS < this.nextFrame) return false;
      this.nextFrame = Math.max(this.nextFrame + FRAME_MS, now + FRAME_MS - FRAME_SLACK_MS);
      return true;
    }
  }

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
      this.gate = new FrameGate();
      this.frames = 0;
      // Nothing of this run is shown yet.
      delete canvas.dataset.frames;
      delete canvas.dataset.images;
      delete canvas.dataset.imageDone;
    }
    get ok() { return this.handle !== 0; }
    frame(now) {
      if (!this.gate.due(now)) return;
      page.M._vg_run_frame(this.handle);
      if (present(this.handle, this.context)) {
        // What the canvas shows, for whoever looks from outside (the tests).
        const data = this.canvas.dataset;
        data.frames = String(++this.frames);
        data.images = String(this.images());
        if (page.M._vg_run_image_done(this.handle)) data.imageDone = ""; else delete data.imageDone;
      }
    }
    images() { return page.M._vg_run_images(this.handle); }
    free() {
      if (this.handle) page.M._vg_surface_free(this.handle);
      this.handle = 0;
    }
  }

  // Every animation runs on one requestAnimationFrame loop, which stops while the page is
  // hidden: nothing is drawn then, and the pacer drops the time on return.
  const animations = new Set();
  let loopRunning = false;
  function kickLoop() {
    if (loopRunning || animations.size === 0 || document.hidden) return;
    loopRunning = true;
    requestAnimationFrame(function frame(now) {
      loopRunning = false;
      if (document.hidden) return;
      for (const animation of animations) animation.frame(now);
      kickLoop();
    });
  }
  document.addEventListener("visibilitychange", kickLoop);

  function animate(animation) {
    animations.add(animation);
    kickLoop();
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
      animations.add(animation);
      kickLoop();
    }
  }

  Object.assign(page, { present, Animation, animate, stopAnimating, hold });
})(page);
