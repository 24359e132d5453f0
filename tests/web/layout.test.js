// The page on a phone and for every visitor: nothing outside its box at any width down to
// 320 px, targets far enough apart to tap, and the names and order that assistive
// technology follows.
"use strict";
const { test, expect } = require("@playwright/test");

const control = (page, name) => page.locator(`#vg-${name}`);
const tabSheets = ["Options1TabSheet", "Options2TabSheet", "AboutTabSheet"];

async function openPage(page) {
  await page.goto("/");
  await expect(page.locator("body[data-ready]")).toHaveCount(1);
}

// Everything on the page that sticks out of what holds it, and whether the page scrolls
// sideways; "" when all is well.
function overflows(page) {
  return page.evaluate(() => {
    const problems = [];
    const inside = (node, box, what) => {
      const r = node.getBoundingClientRect();
      if (r.width === 0 && r.height === 0) return;
      if (r.left < box.left - 0.5 || r.right > box.right + 0.5 || r.top < box.top - 0.5 || r.bottom > box.bottom + 0.5) {
        problems.push(`${node.id || node.className || node.tagName} outside its ${what} by ` +
          Math.round(Math.max(box.left - r.left, r.right - box.right, box.top - r.top, r.bottom - box.bottom)));
      }
    };
    const content = (node) => {
      const r = node.getBoundingClientRect();
      const s = getComputedStyle(node);
      return { left: r.left + parseFloat(s.paddingLeft), right: r.right - parseFloat(s.paddingRight),
               top: r.top + parseFloat(s.paddingTop), bottom: r.bottom - parseFloat(s.paddingBottom) };
    };
    if (document.documentElement.scrollWidth > window.innerWidth) {
      problems.push(`the page is ${document.documentElement.scrollWidth} px wide`);
    }
    for (const node of document.querySelectorAll(
      "#setup-form input:not([tabindex='-1']), #setup-form select, #setup-form button, #setup-form label, " +
      "#setup-form .swatch, #setup-form .slider, #setup-form fieldset")) {
      const holder = node.parentElement.closest("fieldset.group, .page, #setup");
      inside(node, content(holder), holder.className || holder.id);
    }
    for (const node of document.querySelectorAll(".bar > *, .start > *, .files > *, #preview")) {
      const holder = node.parentElement.closest(".bar, .start, .files, .side");
      inside(node, content(holder), holder.className);
    }
    return problems.join("; ");
  });
}

// Targets smaller than 24 x 24 px that a 24 px circle around their centre cannot hold
// clear of the other targets (the minimum target spacing for pointers and fingers).
function crowdedTargets(page) {
  return page.evaluate(() => {
    const targets = [...document.querySelectorAll(
      "button, select, a[href], label.check, input:not([type=checkbox]):not([tabindex='-1'])")]
      .map((node) => ({ node, r: node.getBoundingClientRect() }))
      .filter(({ r }) => r.width > 0 && r.height > 0);
    const centre = ({ r }) => [(r.left + r.right) / 2, (r.top + r.bottom) / 2];
    const small = ({ r }) => r.width < 24 - 0.01 || r.height < 24 - 0.01;
    const distanceToBox = ([x, y], r) =>
      Math.hypot(Math.max(r.left - x, 0, x - r.right), Math.max(r.top - y, 0, y - r.bottom));
    const crowded = [];
    for (const a of targets) {
      if (!small(a)) continue;
      for (const b of targets) {
        if (a === b || a.node.contains(b.node) || b.node.contains(a.node)) continue;
        const near = small(b) ? Math.hypot(centre(a)[0] - centre(b)[0], centre(a)[1] - centre(b)[1]) < 24 - 0.01
                              : distanceToBox(centre(a), b.r) < 12 - 0.01;
        if (near) crowded.push(`${a.node.id || a.node.textContent.trim()} / ${b.node.id || b.node.textContent.trim()}`);
      }
    }
    return crowded;
  });
}

for (const width of [320, 390, 1280]) {
  test(`at ${width} px nothing sticks out and targets are far enough apart`, async ({ page }) => {
    await page.setViewportSize({ width, height: 800 });
    await openPage(page);
    for (const sheet of tabSheets) {
      await control(page, sheet).click();
      expect(await overflows(page), sheet).toBe("");
      expect(await crowdedTargets(page), sheet).toEqual([]);
    }
  });
}

test("Tab follows the order in which the controls stand on each page", async ({ page }) => {
  await openPage(page);
  for (const sheet of tabSheets) {
    await control(page, sheet).click();
    // The page's controls as they stand: in rows from the top, each row from the left.
    const standing = await page.locator(`#vg-${sheet}-panel`).evaluate((panel) => {
      const nodes = [...panel.querySelectorAll("input:not([tabindex='-1']), select, button")];
      const at = nodes.map((node) => ({ id: node.id, r: node.getBoundingClientRect() }));
      return at.sort((a, b) => (Math.abs(a.r.top - b.r.top) > a.r.height / 2 ? a.r.top - b.r.top : a.r.left - b.r.left))
        .map((a) => a.id);
    });
    await control(page, sheet).focus();
    const reached = [];
    for (let i = 0; i < standing.length; ++i) {
      await page.keyboard.press("Tab");
      reached.push(await page.evaluate(() => document.activeElement.id));
    }
    expect(reached, sheet).toEqual(standing);
  }
});

test("the preview and the colour buttons say what they are", async ({ page }) => {
  await openPage(page);
  await expect(page.locator("#preview")).toHaveAccessibleName("Preview of the maze with the settings shown");
  await expect(control(page, "BaggrundsFarveButton")).toHaveAccessibleDescription("Background: #000000 opens a colour picker");
  await control(page, "AboutTabSheet").click();
  await control(page, "SprogComboBox").selectOption("Dansk");
  await expect(page.locator("#preview")).toHaveAccessibleName("Eksempel på labyrinten med de viste indstillinger");
  await control(page, "Options1TabSheet").click();
  await expect(control(page, "BaggrundsFarveButton")).toHaveAccessibleDescription(/åbner en farvevælger$/);
});

test("the page describes itself to search engines and link previews", async ({ page }) => {
  await openPage(page);
  await expect(page.locator("meta[name=description]")).toHaveAttribute("content", /maze screen saver/);
});

test("a link that cannot be drawn leaves a way back to the settings", async ({ page }) => {
  await page.goto("/#seed=1&size=64x48&Baggrundsfarve=red");
  await expect(page.locator("#message-text")).toHaveText("'red' is not a valid integer value.");
  await page.locator("#message-ok").click();
  const back = page.locator("#picture-note a");
  await expect(back).toBeVisible();
  await back.click();
  await expect(page.locator("body[data-ready]")).toHaveCount(1);
  await expect(page.locator("#setup-caption")).toHaveText("Vindelgang Setup");
});
