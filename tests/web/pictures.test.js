// A link draws exactly the pixels that vindelgang-render draws with the same seed, size,
// steps, depth, images and settings.
"use strict";
const { test, expect } = require("@playwright/test");
const { pathToFileURL } = require("url");
const path = require("path");
const { site, render, fragment, canvasRgb, firstDifference, collectErrors } = require("./helpers");

const onePixel = { FeltSizeVandret: 1, FeltSizeLodret: 1, VaegTykkelse: 1 };

const cases = [
  { name: "1-pixel cells, whole image", seed: 1, width: 320, height: 200, keys: onePixel },
  { name: "1-pixel cells stopped halfway", seed: 4000000000, width: 257, height: 131, steps: 9000,
    keys: onePixel },
  { name: "3-pixel cells with walls over the background grid", seed: 7, width: 240, height: 180,
    keys: { FeltSizeVandret: 3, FeltSizeLodret: 3, VaegTykkelse: 2, TegnLabyrintBaggrund: 1 } },
  { name: "greys, continuous, bent", seed: 123456, width: 300, height: 160,
    keys: { VisFarverNotGraa: 0, FeltSizeVandret: 5, FeltSizeLodret: 4, VaegTykkelse: 1, Krumning: 0,
            FarveStep: 3 } },
  { name: "BeholdForrige over two images", seed: 99, width: 200, height: 150, images: 2,
    keys: { BeholdForrige: 1, FeltSizeVandret: 4, FeltSizeLodret: 4, VaegTykkelse: 1, LoesLabyrint: 0 } },
  { name: "a cleared second image, halfway", seed: 99, width: 200, height: 150, images: 2, steps: 700,
    keys: { FeltSizeVandret: 4, FeltSizeLodret: 4, VaegTykkelse: 1 } },
  { name: "named and hexadecimal colours, one colour, 8-bit palette", seed: 31337, width: 210, height: 140,
    depth: 8, keys: { Baggrundsfarve: "clNavy", ForgrundVaeg: "$0000FFFF", LoesFarve: "0x00FF00FF",
                      MultiFarver: 0, ForgrundFelt: "clTeal", FeltSizeVandret: 6, FeltSizeLodret: 6,
                      VaegTykkelse: 3 } },
  { name: "the desktop colour, 4-bit palette", seed: 5, width: 160, height: 120, depth: 4,
    keys: { Baggrundsfarve: "clBackground", TegnLabyrintBaggrund: 1, FeltSizeVandret: 2,
            FeltSizeLodret: 2, VaegTykkelse: 1 } },
];

for (const c of cases) {
  test(`link draws what vindelgang-render draws: ${c.name}`, async ({ page }) => {
    const errors = collectErrors(page);
    const expected = render(c);
    await page.goto("/#" + fragment(c));
    const canvas = page.locator("canvas#vindelgang[data-done]");
    await expect(canvas).toHaveCount(1);
    await expect(canvas).toHaveJSProperty("width", c.width);
    await expect(canvas).toHaveJSProperty("height", c.height);
    const actual = await canvasRgb(page, "#vindelgang");
    expect(actual.equals(expected.rgb), firstDifference(actual, expected.rgb, c.width)).toBe(true);
    expect(errors).toEqual([]);
  });
}

test("the page as one file, opened from disk, draws the same pixels", async ({ page }) => {
  const errors = collectErrors(page);
  const c = cases[2];
  const expected = render(c);
  await page.goto(pathToFileURL(path.join(site, "vindelgang.html")).href + "#" + fragment(c));
  await expect(page.locator("canvas#vindelgang[data-done]")).toHaveCount(1);
  const actual = await canvasRgb(page, "#vindelgang");
  expect(actual.equals(expected.rgb), firstDifference(actual, expected.rgb, c.width)).toBe(true);
  expect(errors).toEqual([]);
});

test("a link whose colour is no colour reports it as the saver does", async ({ page }) => {
  await page.goto("/#seed=1&size=64x48&Baggrundsfarve=red");
  await expect(page.locator("#message-text")).toHaveText("'red' is not a valid integer value.");
  await expect(page.locator("canvas#vindelgang")).toHaveAttribute("data-error",
    "'red' is not a valid integer value");
  await expect(page.locator("canvas#vindelgang[data-done]")).toHaveCount(0);
});

test("a link with a bad size names the problem", async ({ page }) => {
  await page.goto("/#seed=1&size=64by48");
  await expect(page.locator("#message-text")).toHaveText("size: '64by48' is not WIDTHxHEIGHT, e.g. 1024x768.");
});
