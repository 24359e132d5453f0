// The page as a whole: it loads cleanly, the preview animates, every control is reachable
// by keyboard and named for screen readers, and the page's files stay small.
"use strict";
const { test, expect } = require("@playwright/test");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { pathToFileURL } = require("url");
const { site, collectErrors } = require("./helpers");

async function openPage(page) {
  await page.goto("/");
  await expect(page.locator("body[data-ready]")).toHaveCount(1);
}

test("the page loads with no console error and the preview animates", async ({ page }) => {
  const errors = collectErrors(page);
  await openPage(page);
  await expect(page.locator("#setup-caption")).toHaveText("Vindelgang Setup");
  const frames = () => page.evaluate(() => Number(document.getElementById("preview").dataset.frames || 0));
  const picture = () => page.evaluate(() => document.getElementById("preview").toDataURL());
  await expect.poll(frames).toBeGreaterThan(1);
  const first = await picture();
  await expect.poll(picture).not.toBe(first);
  // The canvas holds device pixels.
  const size = await page.evaluate(() => {
    const canvas = document.getElementById("preview");
    const rect = canvas.getBoundingClientRect();
    return [canvas.width, canvas.height, Math.round(rect.width * devicePixelRatio),
            Math.round(rect.height * devicePixelRatio)];
  });
  expect(size.slice(0, 2)).toEqual(size.slice(2));
  expect(errors).toEqual([]);
});

test("the page as one file opened from disk works as served", async ({ page }) => {
  const errors = collectErrors(page);
  await page.goto(pathToFileURL(path.join(site, "vindelgang.html")).href);
  await expect(page.locator("body[data-ready]")).toHaveCount(1);
  await expect(page.locator("#vg-Options1TabSheet")).toHaveText("Settings 1");
  await expect.poll(() => page.evaluate(() => Number(document.getElementById("preview").dataset.frames || 0)))
    .toBeGreaterThan(1);
  await page.locator("#vg-VaegTykkelseSpinEdit").fill("5");
  await page.locator("#vg-OKButton").click();
  await page.reload();
  await expect(page.locator("#vg-VaegTykkelseSpinEdit")).toHaveValue("5");
  expect(errors).toEqual([]);
});

test("nothing is drawn while the page is hidden", async ({ page }) => {
  await openPage(page);
  const frames = () => page.evaluate(() => Number(document.getElementById("preview").dataset.frames || 0));
  await expect.poll(frames).toBeGreaterThan(1);
  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  // Whatever frame was on its way has come; from then on, twenty animation frames later,
  // not one more picture.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
  const before = await frames();
  await page.evaluate(() => new Promise((done) => {
    let left = 20;
    const next = () => (--left > 0 ? requestAnimationFrame(next) : done());
    requestAnimationFrame(next);
  }));
  expect(await frames()).toBe(before);
  await setHidden(false);
  await expect.poll(frames).toBeGreaterThan(before);
});

test("a preview that changes size draws on a canvas of its new size", async ({ page }) => {
  await openPage(page);
  const before = await page.evaluate(() => document.getElementById("preview").width);
  await page.setViewportSize({ width: 480, height: 900 });
  await expect.poll(() => page.evaluate((before) => {
    const canvas = document.getElementById("preview");
    const rect = canvas.getBoundingClientRect();
    return canvas.width !== before && canvas.width === Math.round(rect.width * devicePixelRatio) &&
      canvas.height === Math.round(rect.height * devicePixelRatio);
  }, before)).toBe(true);
});

test("the preview follows the dialog's values", async ({ page }) => {
  await openPage(page);
  await page.locator("#vg-Options2TabSheet").click();
  await page.locator("#vg-VisFarverCheckBox").uncheck();
  await page.locator("#vg-Options1TabSheet").click();
  await page.locator("#vg-VandretFeltSizeSpinEdit").fill("40");
  await page.locator("#vg-LodretFeltSizeSpinEdit").fill("40");
  await page.locator("#vg-BaggrundsFarveButton-picker").fill("#ffffff");
  // Greys on white: every pixel of the preview has red = green = blue.
  await expect.poll(() => page.evaluate(() => {
    const canvas = document.getElementById("preview");
    const { data } = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height);
    let white = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] !== data[i + 1] || data[i + 1] !== data[i + 2]) return "colour";
      if (data[i] === 255) ++white;
    }
    return white > 0 ? "grey on white" : "no white";
  })).toBe("grey on white");
});

// Tab from the page's first control on, with `shift` backwards, collecting what gets focus.
async function tabOrder(page, start, count) {
  await page.locator(start).focus();
  const seen = [];
  for (let i = 0; i < count; ++i) {
    seen.push(await page.evaluate(() => document.activeElement.id));
    await page.keyboard.press("Tab");
  }
  return seen;
}

test("every control is reachable by keyboard and named for screen readers", async ({ page }) => {
  await openPage(page);
  const pages = ["vg-Options1TabSheet", "vg-Options2TabSheet", "vg-AboutTabSheet"];
  await page.locator("#vg-Options1TabSheet").focus();
  for (let i = 0; i < pages.length; ++i) {
    if (i > 0) {
      await page.locator(`#${pages[i - 1]}`).focus();
      await page.keyboard.press("ArrowRight");
    }
    await expect(page.locator(`#${pages[i]}`)).toBeFocused();
    await expect(page.locator(`#${pages[i]}`)).toHaveAttribute("aria-selected", "true");
    const panel = page.locator(`#${pages[i]}-panel`);
    const controls = await panel.locator("input:not([tabindex='-1']), select, button").evaluateAll(
      (nodes) => nodes.map((n) => n.id));
    const reached = await tabOrder(page, `#${pages[i]}`, controls.length + 6);
    for (const id of controls) expect(reached, `${id} is reached by Tab`).toContain(id);
    for (const id of ["vg-TestButton", "vg-OKButton", "vg-AnnullerButton"]) expect(reached).toContain(id);
    for (const id of controls) {
      await expect(page.locator(`#${id}`), `${id} has a name`).toHaveAccessibleName(/\S/);
    }
  }
  for (const id of ["start-button", "save-button", "open-button", "link-button", "vg-TestButton",
                    "vg-OKButton", "vg-AnnullerButton"]) {
    await expect(page.locator(`#${id}`)).toHaveAccessibleName(/\S/);
  }
  // Fields are named by the labels beside them, sliders by their group, swatches by their button.
  await page.locator("#vg-Options1TabSheet").click();
  await expect(page.locator("#vg-VaegTykkelseSpinEdit")).toHaveAccessibleName("Border thickness");
  await expect(page.locator("#vg-BaggrundsFarveShape")).toHaveAccessibleName("Background: #000000");
  await page.locator("#vg-Options2TabSheet").click();
  await expect(page.locator("#vg-KrumningTrackBar")).toHaveAccessibleName("Labyrinth bending");
  await expect(page.locator("#vg-KrumningTrackBar")).toHaveAccessibleDescription("Bendet Straight");
  await page.locator("#vg-AboutTabSheet").click();
  await expect(page.locator("#vg-SprogComboBox")).toHaveAccessibleName("Choose language:");
});

test("the keyboard works the controls: arrows, space and accelerators", async ({ page }) => {
  await openPage(page);
  await page.locator("#vg-VandretFeltSizeSpinEdit").focus();
  await page.keyboard.press("ArrowUp");
  await expect(page.locator("#vg-VandretFeltSizeSpinEdit")).toHaveValue("16");
  await page.locator("#vg-SolveCheckBox").focus();
  await page.keyboard.press("Space");
  await expect(page.locator("#vg-SolveCheckBox")).not.toBeChecked();
  await page.locator("#vg-Options2TabSheet").click();
  await page.locator("#vg-HastighedTrackBar").focus();
  await page.keyboard.press("ArrowRight");
  await expect(page.locator("#vg-HastighedTrackBar")).toHaveValue("1");
  // Alt and the underlined letter press a button, as on the desktop.
  await page.keyboard.press("Alt+c");
  await expect(page.locator("#status")).toHaveText("The changes are discarded.");
  await expect(page.locator("#vg-HastighedTrackBar")).toHaveValue("0");
  await page.keyboard.press("Alt+t");
  await expect(page.locator("#stage[data-mode=test]")).toBeVisible();
  await page.keyboard.press("Escape");
  await expect(page.locator("#stage")).toBeHidden();
});

test("the page's files are at most 250 KB compressed with gzip", () => {
  const files = ["index.html", "vindelgang.css", "vindelgang-page.js", "vindelgang.js", "vindelgang.wasm",
                 "manifest.webmanifest", "service-worker.js", "vindelgang.svg"];
  const total = files.reduce((sum, name) =>
    sum + zlib.gzipSync(fs.readFileSync(path.join(site, name)), { level: 9 }).length, 0);
  expect(total).toBeLessThanOrEqual(250 * 1024);
});
