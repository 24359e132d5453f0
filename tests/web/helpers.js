// What the browser tests share: the native render tool as the reference for pictures and
// settings texts, the link form, and reading a canvas's pixels.
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const root = path.resolve(__dirname, "../..");
const renderTool = process.env.VG_RENDER || path.join(root, "build/linux/tools/vindelgang-render");
const site = process.env.VG_WEB_SITE || path.join(root, "build/web/site");

function settingsFile(keys) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "vg-web-"));
  const file = path.join(folder, "Vindelgang.ini");
  const lines = Object.entries(keys).map(([key, value]) => `${key}=${value}\r\n`);
  fs.writeFileSync(file, "[Vindelgang]\r\n" + lines.join(""), "latin1");
  return { file, remove: () => fs.rmSync(folder, { recursive: true, force: true }) };
}

// The picture `vindelgang-render` draws: {width, height, rgb}.
function render({ seed, width, height, steps, depth, images, keys = {} }) {
  const settings = settingsFile(keys);
  const out = path.join(path.dirname(settings.file), "picture.ppm");
  const args = ["--settings", settings.file, "--seed", String(seed), "--size", `${width}x${height}`,
                "--out", out];
  if (steps !== undefined) args.push("--steps", String(steps));
  if (depth !== undefined) args.push("--depth", String(depth));
  if (images !== undefined) args.push("--images", String(images));
  try {
    execFileSync(renderTool, args, { stdio: ["ignore", "ignore", "pipe"] });
    const ppm = fs.readFileSync(out);
    const header = `P6\n${width} ${height}\n255\n`;
    if (ppm.subarray(0, header.length).toString("latin1") !== header) {
      throw new Error("unexpected PPM header");
    }
    return { width, height, rgb: ppm.subarray(header.length) };
  } finally {
    settings.remove();
  }
}

// The section WriteSettings writes for the settings given (the defaults without keys).
function printSettings(keys) {
  if (!keys) {
    return execFileSync(renderTool, ["--print-settings"]).toString("latin1");
  }
  const settings = settingsFile(keys);
  try {
    return execFileSync(renderTool, ["--settings", settings.file, "--print-settings"]).toString("latin1");
  } finally {
    settings.remove();
  }
}

// The link form, written by hand as anyone may write it.
function fragment({ seed, width, height, steps, depth, images, keys = {} }) {
  const parts = [`seed=${seed}`, `size=${width}x${height}`];
  if (steps !== undefined) parts.push(`steps=${steps}`);
  if (depth !== undefined) parts.push(`depth=${depth}`);
  if (images !== undefined) parts.push(`images=${images}`);
  for (const [key, value] of Object.entries(keys)) parts.push(`${key}=${encodeURIComponent(value)}`);
  return parts.join("&");
}

// The canvas's pixels as R, G, B bytes, rows top to bottom.
async function canvasRgb(page, selector) {
  const base64 = await page.evaluate((selector) => {
    const canvas = document.querySelector(selector);
    const { data } = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height);
    const rgb = new Uint8Array((data.length / 4) * 3);
    for (let i = 0, j = 0; i < data.length; i += 4) {
      rgb[j++] = data[i];
      rgb[j++] = data[i + 1];
      rgb[j++] = data[i + 2];
    }
    let text = "";
    for (let at = 0; at < rgb.length; at += 8192) {
      text += String.fromCharCode.apply(null, rgb.subarray(at, at + 8192));
    }
    return btoa(text);
  }, selector);
  return Buffer.from(base64, "base64");
}

// Where two pictures first differ, for a readable failure.
function firstDifference(a, b, width) {
  const n = Math.min(a.length, b.length);
  for (let i = 0; i < n; ++i) {
    if (a[i] !== b[i]) {
      const pixel = Math.floor(i / 3);
      return `first difference at (${pixel % width}, ${Math.floor(pixel / width)})`;
    }
  }
  return a.length === b.length ? "no difference" : `lengths ${a.length} and ${b.length}`;
}

// Console errors and uncaught exceptions of a page, collected as they come.
function collectErrors(page) {
  const errors = [];
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  return errors;
}

module.exports = { root, site, render, printSettings, fragment, canvasRgb, firstDifference, collectErrors };
