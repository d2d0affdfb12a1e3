// The page's figures in headless Chromium: time from navigation to the demo's first
// picture (median of several loads), the module's sizes (as served and gzip-compressed),
// and the time to draw one picture (the step that draws it and its copy onto the canvas,
// median over scroll and zoom keys).
//   node bench/web-page.mjs [LOADS]   (after scripts/build-web.sh)
import { spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = path.join(root, 'build-web', 'site');
const loads = Number(process.argv[2] || 10);
const chromiumPath = (process.env.PATH || '').split(path.delimiter).map((d) => path.join(d, 'chromium'))
  .find((file) => existsSync(file));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

for (const name of ['kelvarn-viewer.wasm', 'kelvarn-viewer.js']) {
  const bytes = readFileSync(path.join(site, name));
  console.log(`${name}: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzip-compressed`);
}

const server = spawn('bash', [path.join(root, 'scripts', 'serve-web.sh'), '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
// The server ends with this script, however it ends.
process.on('exit', () => server.kill('SIGTERM'));
const url = await new Promise((resolve) => {
  server.stdout.on('data', (chunk) => {
    const found = String(chunk).match(/Serving (\S+)/);
    if (found) resolve(found[1]);
  });
});
const browser = await chromium.launch({
  executablePath: chromiumPath, headless: true, chromiumSandbox: process.getuid?.() !== 0,
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const first = [];
  let pictures = [];
  for (let i = 0; i < loads; i += 1) {
    const page = await browser.newPage({ viewport: { width: 1400, height: 1100 } });
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName('kelvarn-first-picture').length > 0);
    first.push(await page.evaluate(() => performance.getEntriesByName('kelvarn-first-picture')[0].startTime));
    if (i === loads - 1) {
      await page.locator('#screen').focus();
      for (const key of ['ArrowRight', 'ArrowDown', 'F6', 'ArrowRight', 'F5', 'ArrowLeft', 'Tab', 'ArrowUp', 'Tab'].flatMap((k) => [k, k])) {
        const before = Number(await page.locator('#screen').getAttribute('data-frame'));
        await page.keyboard.press(key);
        await page.waitForFunction((n) => Number(document.getElementById('screen').dataset.frame) > n, before);
      }
      pictures = await page.evaluate(() => performance.getEntriesByName('kelvarn-picture').map((e) => e.duration));
    }
    await page.close();
  }
  console.log(`navigation to the demo's first picture: median ${median(first).toFixed(0)} ms over ${loads} loads`);
  console.log(`one picture (step + putImageData): median ${median(pictures).toFixed(2)} ms over ${pictures.length}`);
} finally {
  await browser.close();
  server.kill('SIGTERM');
}
