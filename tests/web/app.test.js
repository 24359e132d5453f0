// The page as an app a visitor installs and keeps: the manifest and its icon, working
// with no network once it has been opened, and something to see while it loads.
"use strict";
const { test, expect, chromium } = require("@playwright/test");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { collectErrors } = require("./helpers");

async function openPage(page) {
  await page.goto("/");
  await expect(page.locator("body[data-ready]")).toHaveCount(1);
}

// Once the page's service worker is in charge, with the page's files cached.
async function waitForWorker(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((done) => navigator.serviceWorker.addEventListener("controllerchange", done, { once: true }));
    }
  });
}

test("the page can be installed: a manifest with the project's icon, nothing missing", async ({ baseURL }, testInfo) => {
  // A profile of its own: a browser installs nothing from a private window.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vg-profile-"));
  const context = await chromium.launchPersistentContext(profile, {
    headless: true, executablePath: testInfo.project.use.launchOptions.executablePath, baseURL });
  const page = context.pages()[0] || await context.newPage();
  await openPage(page);
  const href = await page.locator("link[rel=manifest]").getAttribute("href");
  const manifest = await (await page.request.get(new URL(href, page.url()).href)).json();
  expect(manifest.name).toBe("Vindelgang");
  expect(["fullscreen", "standalone"]).toContain(manifest.display);
  expect(manifest.theme_color).toMatch(/^#[0-9a-f]{6}$/i);
  expect(manifest.icons.length).toBeGreaterThan(0);
  for (const icon of manifest.icons) {
    const response = await page.request.get(new URL(icon.src, page.url()).href);
    expect(response.ok(), icon.src).toBe(true);
  }
  await waitForWorker(page);
  const cdp = await page.context().newCDPSession(page);
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  expect(installabilityErrors).toEqual([]);
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
});

test("once opened, the page reloads and runs with no network", async ({ page, context }) => {
  const errors = collectErrors(page);
  await openPage(page);
  await waitForWorker(page);
  await context.setOffline(true);
  await page.reload();
  await expect(page.locator("body[data-ready]")).toHaveCount(1);
  await expect.poll(() => page.evaluate(() => Number(document.getElementById("preview").dataset.frames || 0)))
    .toBeGreaterThan(1);
  await page.locator("#start-button").click();
  await expect(page.locator("#stage[data-mode=saver]")).toBeVisible();
  await context.setOffline(false);
  expect(errors).toEqual([]);
});

test("the cache of the page's files is named after the version, one at a time", async ({ page }) => {
  await openPage(page);
  await waitForWorker(page);
  const version = await page.locator("#version").textContent();
  const names = await page.evaluate(() => caches.keys());
  expect(names).toHaveLength(1);
  expect(names[0]).toContain(`vindelgang-${version}-`);
});

test("the page shows its frame and a word until the WebAssembly is ready", async ({ page }) => {
  let release;
  const held = new Promise((done) => { release = done; });
  await page.route("**/vindelgang.wasm", async (route) => {
    await held;
    await route.continue();
  });
  await page.goto("/");
  await expect(page.locator("#loading")).toBeVisible();
  await expect(page.locator("#loading")).toContainText("Vindelgang");
  await expect(page.locator("#app")).toBeHidden();
  release();
  await expect(page.locator("body[data-ready]")).toHaveCount(1);
  await expect(page.locator("#loading")).toBeHidden();
});
