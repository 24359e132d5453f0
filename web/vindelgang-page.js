// Vindelgang in the browser: the settings dialog built from the project's tables, a live
// preview, the saver full screen, and pictures drawn by link. Everything the desktop
// decides (the dialog's behaviour, the settings file, the mazes, the pause, the speed,
// the mouse rule) runs in the WebAssembly module; this script turns the page's events
// into its calls and puts its pictures on canvases.
(function () {
  "use strict";

  const STORAGE_KEY = "Vindelgang.ini";
  const FRAME_MS = 1000 / 60;
  // requestAnimationFrame comes a little early or late; a frame this close counts as due.
  const FRAME_SLACK_MS = 2;
  // A link's pictures are drawn in slices of this long, so the page stays responsive.
  const LINK_SLICE_MS = 12;
  const LINK_STEPS_PER_CALL = 4096;
  // putImageData in strips of at most this many pixels, so no copy gets large.
  const STRIP_PIXELS = 1 << 20;

  let M = null;        // the module
  let tables = null;   // the dialog's tables
  const el = (id) => document.getElementById(id);

  // ---- Texts across the boundary. Captions and messages are UTF-8 (a message quoting
  // a settings file's bytes that are no UTF-8 reads them as Windows-1252, as the
  // desktop's settings programs show them); a settings file's text is bytes in the
  // file's own code page, kept here one character a byte.

  function messageAt(pointer) {
    return M.UTF8ToString(pointer);
  }

  function bytesAt(pointer) {
    const heap = M.HEAPU8;
    let end = pointer;
    while (heap[end] !== 0) ++end;
    let text = "";
    for (let at = pointer; at < end; at += 8192) {
      text += String.fromCharCode.apply(null, heap.subarray(at, Math.min(end, at + 8192)));
    }
    return text;
  }

  function withBytes(text, use) {
    const pointer = M._malloc(text.length + 1);
    const heap = M.HEAPU8;
    for (let i = 0; i < text.length; ++i) heap[pointer + i] = text.charCodeAt(i) & 255;
    heap[pointer + text.length] = 0;
    try {
      return use(pointer);
    } finally {
      M._free(pointer);
    }
  }

  function withUtf8(text, use) {
    const size = M.lengthBytesUTF8(text) + 1;
    const pointer = M._malloc(size);
    M.stringToUTF8(text, pointer, size);
    try {
      return use(pointer);
    } finally {
      M._free(pointer);
    }
  }

  function bytesToArray(text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 255;
    return bytes;
  }

  function hexOf(rgb) {
    // $00BBGGRR to #rrggbb
    const r = rgb & 255, g = (rgb >> 8) & 255, b = (rgb >> 16) & 255;
    return "#" + [r, g, b].map((v) => v.toString(16).padStart(2, "0")).join("");
  }

  function rgbOf(hex) {
    const v = parseInt(hex.slice(1), 16);
    return ((v >> 16) & 255) | (v & 0xff00) | ((v & 255) << 16);
  }

  function randomSeed() {
    const seed = new Uint32Array(1);
    crypto.getRandomValues(seed);
    return seed[0];
  }

  function colourDepth() {
    return screen.colorDepth || 24;
  }

  // ---- Messages, as the desktop's error report shows them: the text and a full stop.

  function showMessage(text) {
    const box = el("message");
    el("message-text").textContent = text;
    el("message-ok").textContent = pageText("MessageOk");
    if (!box.open) {
      if (typeof box.showModal === "function") box.showModal();
      else box.setAttribute("open", "");
    }
  }

  function report(error) {
    if (error) showMessage(error + ".");
  }

  function setStatus(text, link) {
    const status = el("status");
    status.textContent = text;
    if (link) {
      status.append(" ");
      const a = document.createElement("a");
      a.href = link;
      a.textContent = link;
      status.append(a);
    }
  }

  // ---- Pictures on canvases: the part drawn since the last frame.

  function present(handle, context) {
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

  // One maze animating on a canvas: the saver's run of images at its pace.
  class Animation {
    constructor(canvas, settingsText, seed) {
      this.canvas = canvas;
      this.context = canvas.getContext("2d", { alpha: false });
      this.width = canvas.width;
      this.height = canvas.height;
      this.seed = seed;
      this.handle = withBytes(settingsText, (text) =>
        M._vg_run_create(this.width, this.height, seed, colourDepth(), text));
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
      M._vg_run_frame(this.handle);
      if (present(this.handle, this.context)) {
        // What the canvas shows, for whoever looks from outside (the tests).
        const data = this.canvas.dataset;
        data.frames = String(++this.frames);
        data.images = String(this.images());
        if (M._vg_run_image_done(this.handle)) data.imageDone = ""; else delete data.imageDone;
      }
    }
    // True when the new values need a new run.
    follow(settingsText) {
      return withBytes(settingsText, (text) => M._vg_run_follow(this.handle, text)) === 1;
    }
    images() { return M._vg_run_images(this.handle); }
    free() {
      if (this.handle) M._vg_surface_free(this.handle);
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

  // ---- The page's own texts, in the language the dialog shows.

  let language = 0;
  function pageText(name) {
    return tables ? tables.pageTexts[language][name] : "";
  }

  // "&x" marks the accelerator x; "&&" is a literal "&".
  function setMnemonicText(node, caption) {
    node.textContent = "";
    let key = "";
    for (let i = 0; i < caption.length; ++i) {
      const c = caption[i];
      if (c === "&" && i + 1 < caption.length) {
        const next = caption[++i];
        if (next !== "&" && !key) {
          key = next.toLowerCase();
          const u = document.createElement("u");
          u.textContent = next;
          node.append(u);
          continue;
        }
        node.append(next);
      } else {
        node.append(c);
      }
    }
    return key;
  }

  // Alt and the underlined letter press a button or tick a box, as in the desktop dialog.
  // The page does this itself rather than through access keys, whose modifiers differ
  // from browser to browser.
  function setAccelerator(node, key) {
    if (key) {
      node.dataset.accelerator = key;
      node.setAttribute("aria-keyshortcuts", "Alt+" + key.toUpperCase());
    } else {
      delete node.dataset.accelerator;
      node.removeAttribute("aria-keyshortcuts");
    }
  }

  function acceleratorKey(event) {
    if (!event.altKey || event.ctrlKey || event.metaKey || event.key.length !== 1 || saver.active) return;
    const key = event.key.toLowerCase();
    const target = [...document.querySelectorAll("[data-accelerator]")].find((node) =>
      node.dataset.accelerator === key && !node.disabled && node.getClientRects().length > 0);
    if (!target || el("message").open) return;
    event.preventDefault();
    target.focus();
    target.click();
  }

  function plainCaption(caption) {
    return caption.replace(/&(.)/g, "$1");
  }

  function applyPageLanguage() {
    language = M._vg_dialog_language();
    document.documentElement.lang = language === 1 ? "da" : "en";
    el("page-title").textContent = plainCaption(pageText("PageTitle"));
    el("preview-caption").textContent = pageText("PreviewCaption");
    el("start-hint").textContent = pageText("StartHint");
    for (const [id, name] of [["start-button", "StartButton"], ["save-button", "SaveButton"],
                              ["open-button", "OpenButton"], ["link-button", "LinkButton"]]) {
      setAccelerator(el(id), setMnemonicText(el(id), pageText(name)));
    }
  }

  // ---- The dialog, built from the control table. `nodes[id]` is the control's element
  // (the input of a check box), `captions[id]` where its caption goes.

  const nodes = [];
  const captions = [];
  const colourInputs = [];
  const swatchColours = [];
  const dialogIds = { PageControl: 0 };
  let tabs = [];

  function control(id) { return tables.controls[id]; }
  function idOf(name) { return tables.controls.findIndex((c) => c.name === name); }
  function childrenOf(container) {
    return tables.controls.filter((c) => c.container === container)
      .sort((a, b) => a.tabOrder - b.tabOrder);
  }
  function domId(c) { return "vg-" + c.name; }

  // Places the controls of `container` on a CSS grid laid out as the desktop dialog's
  // design lines them up; wide empty stretches of the design become stretchable gaps.
  function layOut(container, element) {
    const grid = tables.grids[container];
    element.classList.add("grid");
    const tracks = (count, gaps) => {
      const index = [];
      const template = [];
      for (let i = 0; i < count; ++i) {
        if (gaps.includes(i)) template.push("minmax(0.5em, 1fr)");
        index.push(template.length);
        template.push("auto");
      }
      return { index, template: template.join(" ") };
    };
    const columns = tracks(grid.columns, grid.gapBeforeColumn);
    const rows = tracks(grid.rows, grid.gapBeforeRow);
    element.style.gridTemplateColumns = columns.template;
    element.style.gridTemplateRows = rows.template;
    const placed = new Map();
    for (const [id, column, row, span] of grid.places) {
      placed.set(id, {
        column: `${columns.index[column] + 1} / ${columns.index[column + span - 1] + 2}`,
        row: `${rows.index[row] + 1}`,
      });
    }
    return placed;
  }

  function build(container, element) {
    const placed = layOut(container, element);
    for (const c of childrenOf(container)) {
      const node = buildControl(c);
      const place = placed.get(c.id);
      if (place) {
        node.style.gridColumn = place.column;
        node.style.gridRow = place.row;
      }
      element.append(node);
    }
  }

  function buildControl(c) {
    switch (c.kind) {
      case "PageControl": return buildPageControl(c);
      case "GroupBox": {
        const box = document.createElement("fieldset");
        box.className = "group";
        box.id = domId(c);
        const legend = document.createElement("legend");
        legend.id = domId(c) + "-caption";
        box.append(legend);
        captions[c.id] = legend;
        nodes[c.id] = box;
        const inner = document.createElement("div");
        box.append(inner);
        build(c.id, inner);
        return box;
      }
      case "Label": {
        const label = document.createElement("label");
        label.id = domId(c);
        if (c.flags & 4) label.classList.add("right");
        if (c.flags & 8) label.classList.add("title");
        captions[c.id] = label;
        nodes[c.id] = label;
        return label;
      }
      case "Button": {
        const button = document.createElement("button");
        button.type = "button";
        button.id = domId(c);
        captions[c.id] = button;
        nodes[c.id] = button;
        if (c.flags & 1) button.classList.add("primary");
        button.addEventListener("click", () => buttonClick(c));
        if (c.swatch !== undefined) {
          const wrap = document.createElement("span");
          wrap.className = "colour-button";
          const picker = document.createElement("input");
          picker.type = "color";
          picker.className = "picker";
          picker.tabIndex = -1;
          picker.setAttribute("aria-hidden", "true");
          picker.id = domId(c) + "-picker";
          picker.addEventListener("change", () => {
            report(messageAt(M._vg_dialog_colour_chosen(c.id, rgbOf(picker.value))));
            followPreview();
          });
          colourInputs[c.id] = picker;
          button.setAttribute("aria-describedby", domId(control(c.swatch)));
          wrap.append(button, picker);
          return wrap;
        }
        return button;
      }
      case "CheckBox": {
        const label = document.createElement("label");
        label.className = "check";
        const box = document.createElement("input");
        box.type = "checkbox";
        box.id = domId(c);
        const text = document.createElement("span");
        label.append(box, text);
        captions[c.id] = text;
        nodes[c.id] = box;
        box.addEventListener("change", () => {
          report(messageAt(M._vg_dialog_click(c.id)));
          followPreview();
        });
        return label;
      }
      case "ColourSwatch": {
        const swatch = document.createElement("span");
        swatch.className = "swatch";
        swatch.id = domId(c);
        swatch.setAttribute("role", "img");
        nodes[c.id] = swatch;
        return swatch;
      }
      case "SpinEdit": {
        const field = document.createElement("input");
        field.type = "number";
        field.inputMode = "numeric";
        field.id = domId(c);
        field.min = c.min;
        field.max = c.max;
        field.step = 1;
        nodes[c.id] = field;
        field.addEventListener("input", followPreview);
        field.addEventListener("blur", () => {
          M._vg_dialog_spin_exit(c.id);
          followPreview();
        });
        return field;
      }
      case "TrackBar": {
        const wrap = document.createElement("span");
        wrap.className = "slider";
        const slider = document.createElement("input");
        slider.type = "range";
        slider.id = domId(c);
        slider.min = c.min;
        slider.max = c.max;
        slider.step = 1;
        const ticks = document.createElement("span");
        ticks.className = "ticks";
        ticks.setAttribute("aria-hidden", "true");
        for (let v = c.min; v <= c.max; ++v) ticks.append(document.createElement("i"));
        wrap.append(slider, ticks);
        nodes[c.id] = slider;
        slider.addEventListener("input", followPreview);
        return wrap;
      }
      case "ComboBox": {
        const select = document.createElement("select");
        select.id = domId(c);
        nodes[c.id] = select;
        select.addEventListener("change", () => {
          if (c.setting === "Sprog") {
            M._vg_dialog_language_changed();
            applyPageLanguage();
          }
          followPreview();
        });
        return select;
      }
      default:
        return document.createElement("span");
    }
  }

  function buildPageControl(c) {
    const pages = document.createElement("div");
    pages.className = "pages";
    pages.id = domId(c);
    const list = document.createElement("div");
    list.className = "tabs";
    list.setAttribute("role", "tablist");
    pages.append(list);
    tabs = [];
    for (const sheet of childrenOf(c.id)) {
      const tab = document.createElement("button");
      tab.type = "button";
      tab.id = domId(sheet);
      tab.setAttribute("role", "tab");
      tab.setAttribute("aria-controls", domId(sheet) + "-panel");
      const panel = document.createElement("div");
      panel.className = "page";
      panel.id = domId(sheet) + "-panel";
      panel.setAttribute("role", "tabpanel");
      panel.setAttribute("aria-labelledby", tab.id);
      build(sheet.id, panel);
      list.append(tab);
      pages.append(panel);
      captions[sheet.id] = tab;
      nodes[sheet.id] = tab;
      tabs.push({ tab, panel });
      tab.addEventListener("click", () => showTab(tabs.findIndex((t) => t.tab === tab)));
    }
    // Arrow keys move between the tabs, as in the desktop's page control.
    list.addEventListener("keydown", (event) => {
      const current = tabs.findIndex((t) => t.tab === document.activeElement);
      if (current < 0) return;
      let next = -1;
      if (event.key === "ArrowRight" || event.key === "ArrowDown") next = (current + 1) % tabs.length;
      else if (event.key === "ArrowLeft" || event.key === "ArrowUp") next = (current + tabs.length - 1) % tabs.length;
      else if (event.key === "Home") next = 0;
      else if (event.key === "End") next = tabs.length - 1;
      if (next < 0) return;
      event.preventDefault();
      showTab(next);
      tabs[next].tab.focus();
    });
    nodes[c.id] = pages;
    return pages;
  }

  function showTab(index) {
    tabs.forEach(({ tab, panel }, i) => {
      const shown = i === index;
      tab.setAttribute("aria-selected", String(shown));
      tab.tabIndex = shown ? 0 : -1;
      panel.hidden = !shown;
    });
  }

  // Labels that name fields, and the slider's group and ends.
  function connectLabels() {
    for (const c of tables.controls) {
      const node = nodes[c.id];
      if (c.label !== undefined) nodes[c.label].htmlFor = node.id;
      if (c.kind === "TrackBar") {
        node.setAttribute("aria-labelledby", domId(control(c.container)) + "-caption");
        node.setAttribute("aria-describedby", c.ends.map((e) => domId(control(e))).join(" "));
      }
    }
  }

  // Every control as designed, before the dialog loads the settings into them.
  function resetControls() {
    for (const c of tables.controls) {
      const node = nodes[c.id];
      if (captions[c.id]) setCaption(c.id, c.caption);
      switch (c.kind) {
        case "CheckBox": node.checked = c.value !== 0; break;
        case "SpinEdit":
        case "TrackBar": node.value = String(c.value); break;
        case "ColourSwatch": showSwatch(c.id, M._vg_resolve_colour(c.value)); break;
        case "ComboBox":
          setItems(c.id, tables.comboItems[1][c.id]);
          node.selectedIndex = c.value;
          break;
        default: break;
      }
    }
    showTab(0);
  }

  function setCaption(id, text) {
    const c = control(id);
    const node = captions[id];
    if (!node) return;
    const key = setMnemonicText(node, text);
    if (c.kind === "Button" || c.kind === "CheckBox" || c.kind === "TabSheet") {
      setAccelerator(nodes[id], key);
    }
    // A colour swatch is named after its button.
    for (const other of tables.controls) {
      if (other.swatch !== undefined && other.id === id) updateSwatchName(other.swatch);
    }
  }

  function showSwatch(id, rgb) {
    swatchColours[id] = rgb;
    nodes[id].style.backgroundColor = hexOf(rgb);
    updateSwatchName(id);
  }

  function updateSwatchName(id) {
    const button = tables.controls.find((c) => c.swatch === id);
    const name = button ? plainCaption(captions[button.id].textContent) : control(id).name;
    nodes[id].setAttribute("aria-label", `${name}: ${hexOf(swatchColours[id] || 0)}`);
    nodes[id].title = hexOf(swatchColours[id] || 0);
  }

  function setItems(id, items) {
    const select = nodes[id];
    const selected = select.selectedIndex;
    select.replaceChildren(...items.map((text) => {
      const option = document.createElement("option");
      option.textContent = text;
      return option;
    }));
    select.selectedIndex = selected < items.length ? selected : -1;
  }

  let closeStatus = "";
  const view = {
    setFormCaption: (text) => { el("setup-caption").textContent = text; },
    setCaption,
    setChecked: (id, checked) => { nodes[id].checked = checked; },
    checked: (id) => nodes[id].checked,
    setPosition: (id, value) => { nodes[id].value = String(value); },
    position: (id) => parseInt(nodes[id].value, 10) || 0,
    text: (id) => {
      const node = nodes[id];
      if (node.tagName === "SELECT") {
        return node.selectedIndex >= 0 ? node.options[node.selectedIndex].textContent : "";
      }
      return node.value;
    },
    setSwatch: showSwatch,
    selectItem: (id, index) => { nodes[id].selectedIndex = index; },
    selectedItem: (id) => nodes[id].selectedIndex,
    setItems,
    // The dialog closed (OK or Annuller): the page opens it again from what is stored.
    closeForm: () => {
      const status = closeStatus;
      closeStatus = "";
      setTimeout(() => {
        openDialog(storedSettings());
        setStatus(pageText(status));
      });
    },
    focusForm: () => {},
    storeSettings: (text) => {
      try {
        localStorage.setItem(STORAGE_KEY, text);
        return true;
      } catch (error) {
        return false;
      }
    },
    runTest: (text) => startSaver(text, true),
  };

  function storedSettings() {
    try {
      return localStorage.getItem(STORAGE_KEY) || "";
    } catch (error) {
      return "";
    }
  }

  function openDialog(fileText) {
    resetControls();
    const error = withBytes(fileText, (text) => messageAt(M._vg_dialog_open(text)));
    applyPageLanguage();
    report(error);
    restartPreview();
  }

  function buttonClick(c) {
    if (c.swatch !== undefined) {
      // The browser's colour picker answers after this click; its choice runs the button's
      // handler then (see the picker's change event).
      const picker = colourInputs[c.id];
      picker.value = hexOf(M._vg_dialog_colour_preset(c.id));
      if (typeof picker.showPicker === "function") {
        try {
          picker.showPicker();
          return;
        } catch (error) { /* fall back to a click */ }
      }
      picker.click();
      return;
    }
    if (c.name === "OKButton") closeStatus = "Saved";
    if (c.name === "AnnullerButton") closeStatus = "Discarded";
    report(messageAt(M._vg_dialog_click(c.id)));
  }

  // Enter presses the default button, Esc the cancel button, as in the desktop dialog.
  function dialogKeys(event) {
    if (event.defaultPrevented || event.altKey || event.ctrlKey || event.metaKey) return;
    const target = event.target;
    if (event.key === "Enter" && !(target instanceof HTMLButtonElement) &&
        !(target instanceof HTMLSelectElement) && !(target instanceof HTMLAnchorElement)) {
      event.preventDefault();
      const ok = tables.controls.find((c) => c.flags & 1);
      if (target.type === "number") M._vg_dialog_spin_exit(idOf(target.id.slice(3)));
      nodes[ok.id].click();
    } else if (event.key === "Escape") {
      event.preventDefault();
      nodes[tables.controls.find((c) => c.flags & 2).id].click();
    }
  }

  // ---- The live preview: the dialog's values, as Test would run them.

  let preview = null;
  let followPending = false;

  function previewCanvas() {
    const canvas = el("preview");
    const ratio = window.devicePixelRatio || 1;
    const rect = canvas.getBoundingClientRect();
    canvas.width = Math.max(1, Math.round((rect.width || 320) * ratio));
    canvas.height = Math.max(1, Math.round((rect.height || 240) * ratio));
    return canvas;
  }

  // A preview that changes size starts again on a canvas of its new size in device pixels.
  function watchPreviewSize() {
    if (!("ResizeObserver" in window)) return;
    let pending = 0;
    new ResizeObserver(() => {
      clearTimeout(pending);
      pending = setTimeout(() => {
        const canvas = el("preview");
        const ratio = window.devicePixelRatio || 1;
        const rect = canvas.getBoundingClientRect();
        if (Math.round(rect.width * ratio) !== canvas.width ||
            Math.round(rect.height * ratio) !== canvas.height) {
          restartPreview();
        }
      }, 100);
    }).observe(el("preview"));
  }

  function dialogValues() {
    return bytesAt(M._vg_dialog_values_text());
  }

  function restartPreview() {
    if (preview) {
      animations.delete(preview);
      preview.free();
    }
    preview = new Animation(previewCanvas(), dialogValues(), randomSeed());
    if (!preview.ok) {
      preview = null;
      return;
    }
    animations.add(preview);
    kickLoop();
  }

  function followPreview() {
    if (followPending) return;
    followPending = true;
    requestAnimationFrame(() => {
      followPending = false;
      if (!preview || preview.follow(dialogValues())) restartPreview();
    });
  }

  // ---- Save, Open and the link.

  function saveFile() {
    const text = bytesAt(M._vg_dialog_save_text());
    const url = URL.createObjectURL(new Blob([bytesToArray(text)], { type: "application/octet-stream" }));
    const a = document.createElement("a");
    a.href = url;
    a.download = "Vindelgang.ini";
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  async function openFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    let text = "";
    for (let at = 0; at < bytes.length; at += 8192) {
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + 8192));
    }
    openDialog(text);
    setStatus(pageText("Opened").replace("%s", file.name));
  }

  function pageAddress() {
    return location.href.split("#")[0];
  }

  async function copyLink() {
    if (!preview) return;
    const fragment = bytesAt(M._vg_dialog_link(preview.seed, preview.width, preview.height,
                                                colourDepth(), Math.max(1, preview.images())));
    const link = pageAddress() + "#" + fragment;
    try {
      await navigator.clipboard.writeText(link);
    } catch (error) { /* the link is shown below the buttons all the same */ }
    const [before] = pageText("LinkCopied").split("%s");
    setStatus(before.trim(), link);
  }

  // ---- The saver, full screen.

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
    if (saver.animation) {
      animations.delete(saver.animation);
      saver.animation.free();
    }
    canvas.width = width;
    canvas.height = height;
    M._vg_mouse_reset_anchor();
    saver.animation = new Animation(canvas, saver.settings, randomSeed());
    animations.add(saver.animation);
    kickLoop();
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
    const error = withBytes(settingsText, (text) => messageAt(M._vg_check_settings(text)));
    if (error) {
      report(error);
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
        if (box) fitSaver(box.inlineSize, box.blockSize);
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
    if (!saver.test) M._vg_mouse_arm_grace();
    endSaver();
  }

  function endSaver() {
    if (!saver.active) return;
    saver.active = false;
    const stage = el("stage");
    if (saver.resize) saver.resize.disconnect();
    saver.resize = null;
    if (saver.animation) {
      animations.delete(saver.animation);
      saver.animation.free();
      saver.animation = null;
    }
    if (saver.wakeLock) saver.wakeLock.release().catch(() => {});
    saver.wakeLock = null;
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
    stage.hidden = true;
    delete el("vindelgang").dataset.frames;
    stage.classList.remove("saving");
    document.body.classList.remove("saving");
    delete stage.dataset.mode;
    if (saver.focus && saver.focus.focus) saver.focus.focus({ preventScroll: true });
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
    window.addEventListener("mousedown", (event) => {
      if (!saverEvent(event)) return;
      event.preventDefault();
      attemptClose();
    }, true);
    window.addEventListener("mousemove", (event) => {
      if (!saverEvent(event)) return;
      // The page's clock rather than the event's stamp: the same time base, and a test can
      // stop it to try the rule without depending on how fast the machine is.
      if (M._vg_mouse_move(Math.round(event.clientX), Math.round(event.clientY), performance.now())) {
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
      startSaver(storedSettings(), false);
    }
  }

  // ---- A link's pictures: drawn at once into the canvas, as vindelgang-render draws them.

  function drawPicture(fragment) {
    document.body.classList.add("picture");
    const stage = el("stage");
    const canvas = el("vindelgang");
    stage.hidden = false;
    const ratio = window.devicePixelRatio || 1;
    const handle = withUtf8(fragment, (text) => M._vg_link_start(
      text, Math.round(screen.width * ratio), Math.round(screen.height * ratio), randomSeed()));
    if (!handle) {
      const error = messageAt(M._vg_last_error());
      canvas.dataset.error = error;
      report(error);
      return;
    }
    const width = M._vg_surface_width(handle);
    const height = M._vg_surface_height(handle);
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = width / ratio + "px";
    canvas.style.height = height / ratio + "px";
    const context = canvas.getContext("2d", { alpha: false });
    const note = el("picture-note");
    note.hidden = false;
    note.textContent = `Vindelgang ${tables.version}: seed ${M._vg_link_seed(handle)}, ${width} x ${height} `;
    const back = document.createElement("a");
    back.href = pageAddress();
    back.textContent = "\u2192 Vindelgang";
    note.append(back);
    // Slices on a timer rather than on animation frames, so the picture is finished
    // even while the page is not shown.
    function slice() {
      const until = performance.now() + LINK_SLICE_MS;
      let done = false;
      do {
        done = M._vg_link_advance(handle, LINK_STEPS_PER_CALL) === 1;
      } while (!done && performance.now() < until);
      present(handle, context);
      if (done) {
        M._vg_surface_free(handle);
        canvas.dataset.done = "";
      } else {
        setTimeout(slice, 0);
      }
    }
    slice();
  }

  // ---- Start.

  function startPage() {
    tables = JSON.parse(M.UTF8ToString(M._vg_tables()));
    M.vgView = view;
    M.vgBytes = bytesAt;
    const fragment = location.hash.slice(1);
    window.addEventListener("hashchange", () => location.reload());
    if (fragment && withUtf8(fragment, (text) => M._vg_is_picture_link(text)) === 1) {
      drawPicture(fragment);
      return;
    }
    el("version").textContent = tables.version;
    const form = el("setup-form");
    build(tables.form.theForm, form);
    connectLabels();
    form.addEventListener("keydown", dialogKeys);
    el("app").hidden = false;
    el("start-button").addEventListener("click", () => startSaver(storedSettings(), false));
    el("save-button").addEventListener("click", saveFile);
    el("open-button").addEventListener("click", () => el("open-file").click());
    el("open-file").addEventListener("change", (event) => {
      const file = event.target.files[0];
      event.target.value = "";
      if (file) openFile(file);
    });
    el("link-button").addEventListener("click", copyLink);
    document.addEventListener("keydown", startKey);
    document.addEventListener("keydown", acceleratorKey);
    listenToSaver();
    openDialog(storedSettings());
    watchPreviewSize();
    document.body.dataset.ready = "";
  }

  createVindelgang().then((module) => {
    M = module;
    startPage();
  }, (error) => {
    document.body.textContent = "Vindelgang could not start: " + error;
  });
})();
