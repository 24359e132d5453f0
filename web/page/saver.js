// The saver, full screen: started by the button, the S key or Test, ended by a key, a
// button, a mouse movement by the saver's rule or leaving full screen.
(function (page) {
  "use strict";
  const { el } = page;

  const saver = {
    active: false,
    test: false,
    settings: "",
    animation: null,
    startedAt: 0,
    wakeLock: null,
    focus: null,
    resize: null,
    runs: 0,
  };

  function stageSize() {
    const stage = el("stage");
    const ratio = window.devicePixelRatio || 1;
    return [Math.max(1, Math.round(stage.clientWidth * ratio)),
            Math.max(1, Math.round(stage.clientHeight * ratio))];
  }

  // A new run on a canvas of the stage's size in device pixels, so 1-pixel walls stay one
  // pixel on high-density screens; a new size starts a new run.
  function fitSaver(width, height) {
    if (!saver.active) return;
    const canvas = el("vindelgang");
    if (saver.animation && canvas.width === width && canvas.height === height) return;
    if (saver.animation) page.stopAnimating(saver.animation);
    canvas.width = width;
    canvas.height = height;
    page.M._vg_mouse_reset_anchor();
    saver.animation = new page.Animation(canvas, (width, height, seed, depth) =>
      page.withBytes(saver.settings, (text, length) =>
        page.M._vg_run_create(width, height, seed, depth, text, length)), page.randomSeed());
    page.animate(saver.animation);
  }

  async function holdScreenAwake() {
    if (!saver.active || !("wakeLock" in navigator) || document.hidden) return;
    try {
      saver.wakeLock = await navigator.wakeLock.request("screen");
    } catch (error) {
      saver.wakeLock = null;
    }
  }

  function startSaver(settingsText, test) {
    if (saver.active) return;
    const error = page.withBytes(settingsText, (text, length) =>
      page.messageAt(page.M._vg_check_settings(text, length)));
    if (error) {
      page.report(error);
      return;
    }
    const stage = el("stage");
    saver.active = true;
    saver.test = test;
    saver.settings = settingsText;
    saver.startedAt = performance.now();
    saver.focus = document.activeElement;
    stage.hidden = false;
    stage.classList.add("saving");
    document.body.classList.add("saving");
    stage.dataset.mode = test ? "test" : "saver";
    stage.focus({ preventScroll: true });
    page.pausePreview();
    // The first maze begins once the page is full screen (or could not be), so that it
    // does not begin twice, on the window's size and then on the screen's.
    const entered = stage.requestFullscreen
      ? stage.requestFullscreen({ navigationUI: "hide" }).catch(() => {})
      : Promise.resolve();
    const run = ++saver.runs;
    entered.then(() => {
      if (saver.active && saver.runs === run) observeStage(stage);
    });
    holdScreenAwake();
  }

  function observeStage(stage) {
    if ("ResizeObserver" in window) {
      saver.resize = new ResizeObserver((entries) => {
        const entry = entries[entries.length - 1];
        const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
        const css = entry.contentBoxSize && entry.contentBoxSize[0];
        // An emulated pixel ratio (a browser's phone emulation) leaves the device-pixel box
        // in CSS pixels; the stage's size times the ratio is right then.
        const unscaled = box && css && (window.devicePixelRatio || 1) !== 1 &&
          box.inlineSize === Math.round(css.inlineSize) && box.blockSize === Math.round(css.blockSize);
        if (box && !unscaled) fitSaver(box.inlineSize, box.blockSize);
        else fitSaver(...stageSize());
      });
      try {
        saver.resize.observe(stage, { box: "device-pixel-content-box" });
      } catch (error) {
        saver.resize.observe(stage);
      }
    } else {
      fitSaver(...stageSize());
    }
  }

  // A key, a button or a mouse movement asks to close; with no password service in a
  // browser every request is granted. In saver mode the request also ignores the next
  // mouse moves, as the desktop's does.
  function attemptClose() {
    if (!saver.active) return;
    if (!saver.test) page.M._vg_mouse_arm_grace();
    endSaver();
  }

  function endSaver() {
    if (!saver.active) return;
    saver.active = false;
    const stage = el("stage");
    if (saver.resize) saver.resize.disconnect();
    saver.resize = null;
    if (saver.animation) page.stopAnimating(saver.animation);
    saver.animation = null;
    if (saver.wakeLock) saver.wakeLock.release().catch(() => {});
    saver.wakeLock = null;
    stage.hidden = true;
    delete el("vindelgang").dataset.frames;
    stage.classList.remove("saving");
    document.body.classList.remove("saving");
    delete stage.dataset.mode;
    page.resumePreview();
    // The browser refuses focus outside the full-screen element while the page is still
    // full screen, so the control that started the run gets it back once it no longer is.
    const back = saver.focus;
    saver.focus = null;
    const restoreFocus = () => {
      if (back && back.isConnected && typeof back.focus === "function") back.focus({ preventScroll: true });
    };
    if (document.fullscreenElement && document.exitFullscreen) {
      document.exitFullscreen().then(restoreFocus, restoreFocus);
    } else {
      restoreFocus();
    }
  }

  // Events from before the start (the key or click that started it) do not end it.
  function saverEvent(event) {
    return saver.active && event.timeStamp > saver.startedAt;
  }

  function listenToSaver() {
    window.addEventListener("keydown", (event) => {
      if (!saverEvent(event) || event.repeat) return;
      event.preventDefault();
      event.stopPropagation();
      attemptClose();
    }, true);
    // Pointer events, so that a finger counts as a mouse does: any touch (a tap, a
    // swipe, several fingers) begins with a press, which ends the run.
    window.addEventListener("pointerdown", (event) => {
      if (!saverEvent(event)) return;
      event.preventDefault();
      attemptClose();
    }, true);
    window.addEventListener("pointermove", (event) => {
      if (!saverEvent(event)) return;
      // The page's clock rather than the event's stamp: the same time base, and a test can
      // stop it to try the rule without depending on how fast the machine is.
      if (page.M._vg_mouse_move(Math.round(event.clientX), Math.round(event.clientY), performance.now())) {
        attemptClose();
      }
    }, true);
    window.addEventListener("contextmenu", (event) => {
      if (saver.active) event.preventDefault();
    }, true);
    document.addEventListener("fullscreenchange", () => {
      // Leaving full screen by the browser's own means (Esc) ends the run too.
      if (saver.active && !document.fullscreenElement &&
          performance.now() - saver.startedAt > 50) {
        attemptClose();
      }
    });
    document.addEventListener("visibilitychange", () => {
      if (!document.hidden) holdScreenAwake();
    });
  }

  function startKey(event) {
    if (saver.active || event.repeat || event.altKey || event.ctrlKey || event.metaKey) return;
    const target = event.target;
    if (target instanceof HTMLInputElement || target instanceof HTMLSelectElement ||
        target instanceof HTMLTextAreaElement || el("message").open) return;
    if (event.key === "s" || event.key === "S") {
      event.preventDefault();
      startStored();
    }
  }

  // The saver with the stored settings; fields changed and not yet saved are told of,
  // since they do not take part.
  function startStored() {
    const stored = page.storedSettings();
    const differs = page.withBytes(stored, (text, length) => page.M._vg_dialog_differs(text, length)) === 1;
    startSaver(stored, false);
    if (differs && saver.active) page.setStatus("StartedStored");
  }

  Object.assign(page, { listenToSaver, saver, startKey, startSaver, startStored });
})(page);
