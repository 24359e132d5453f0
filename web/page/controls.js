// The dialog's controls, built from the project's control table and laid out as the
// desktop dialog's design lines them up. `nodes[id]` is the control's element (the
// input of a check box), `captions[id]` where its caption goes.
(function (page) {
  "use strict";
  const { el } = page;

  const nodes = [];
  const captions = [];
  const colourInputs = [];
  const swatchColours = [];
  const tabs = [];

  function control(id) { return page.tables.controls[id]; }
  function idOf(name) { return page.tables.controls.findIndex((c) => c.name === name); }
  function childrenOf(container) {
    return page.tables.controls.filter((c) => c.container === container)
      .sort((a, b) => a.tabOrder - b.tabOrder);
  }
  function domId(c) { return "vg-" + c.name; }

  // Places the controls of `container` on a CSS grid laid out as the desktop dialog's
  // design lines them up; wide empty stretches of the design become stretchable gaps.
  function layOut(container, element) {
    const grid = page.tables.grids[container];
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
        rowIndex: row,
        columnIndex: column,
      });
    }
    return placed;
  }

  // The controls go into the page in the order they stand in, row by row from the top and
  // each row from the left, so that Tab and a screen reader meet them as the eye does;
  // the design's own tab order decides among those without a place.
  function build(container, element) {
    const placed = layOut(container, element);
    const standing = (c) => {
      const place = placed.get(c.id);
      return place ? [place.rowIndex, place.columnIndex] : [Infinity, Infinity];
    };
    const children = childrenOf(container).sort((a, b) => {
      const [ra, ca] = standing(a);
      const [rb, cb] = standing(b);
      return ra !== rb ? ra - rb : ca !== cb ? ca - cb : a.tabOrder - b.tabOrder;
    });
    for (const c of children) {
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
        button.addEventListener("click", () => page.buttonClick(c));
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
            page.report(page.messageAt(page.M._vg_dialog_colour_chosen(c.id, page.rgbOf(picker.value))));
            page.followPreview();
          });
          colourInputs[c.id] = picker;
          // The button's description: the colour its swatch shows, and that it opens a picker.
          const opens = document.createElement("span");
          opens.id = domId(c) + "-opens";
          opens.hidden = true;
          opens.dataset.pageText = "OpensPicker";
          button.setAttribute("aria-describedby", domId(control(c.swatch)) + " " + opens.id);
          button.setAttribute("aria-haspopup", "dialog");
          wrap.append(opens);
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
          page.report(page.messageAt(page.M._vg_dialog_click(c.id)));
          page.followPreview();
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
        // As in the desktop's numeric fields only digits and signs go in: what would not
        // make a whole number ("2.5", "1e2") is refused as it is typed or pasted.
        field.addEventListener("beforeinput", (event) => {
          const text = event.data !== null && event.data !== undefined ? event.data
            : event.dataTransfer ? event.dataTransfer.getData("text/plain") : "";
          if (/[^0-9+-]/.test(text)) event.preventDefault();
        });
        field.addEventListener("input", () => page.followPreview());
        field.addEventListener("blur", () => {
          page.M._vg_dialog_spin_exit(c.id);
          page.followPreview();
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
        slider.addEventListener("input", () => page.followPreview());
        return wrap;
      }
      case "ComboBox": {
        const select = document.createElement("select");
        select.id = domId(c);
        nodes[c.id] = select;
        select.addEventListener("change", () => {
          if (c.id === page.tables.form.languageControl) {
            page.M._vg_dialog_language_changed();
            page.applyPageLanguage();
          }
          page.followPreview();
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
    tabs.length = 0;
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
    for (const c of page.tables.controls) {
      const node = nodes[c.id];
      if (c.label !== undefined) nodes[c.label].htmlFor = node.id;
      if (c.kind === "TrackBar") {
        node.setAttribute("aria-labelledby", domId(control(c.container)) + "-caption");
        node.setAttribute("aria-describedby", c.ends.map((e) => domId(control(e))).join(" "));
      }
    }
  }

  Object.assign(page, { build, captions, childrenOf, colourInputs, connectLabels, control, domId, idOf, nodes, showTab, swatchColours });
})(page);
