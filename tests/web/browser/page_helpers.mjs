// The browser test's helpers on one page of the viewer: the canvas's data attributes, its
// picture against a PNG of `kelvarn view`, waits for a state or a picture (each polling
// with a deadline), the boxes shown one after the other, animation frames run for a
// while, and files opened through the file input or dropped onto the page.
import { readFileSync } from 'node:fs';
import path from 'node:path';

export function pageHelpers(page) {
  const screen = page.locator('#screen');
  const attr = (name) => screen.getAttribute(`data-${name}`);
  const frame = async () => Number(await attr('frame'));

  // Whether the canvas shows the PNG picture, pixel for pixel (decoded by the browser
  // without colour conversion); the number of differing pixels.
  async function differingPixels(pngBase64) {
    return page.evaluate(async (png) => {
      const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }), {
        colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      const scratch = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      scratch.drawImage(bitmap, 0, 0);
      const want = scratch.getImageData(0, 0, bitmap.width, bitmap.height).data;
      const screenCanvas = document.getElementById('screen');
      const have = screenCanvas.getContext('2d').getImageData(0, 0, 640, 480).data;
      if (bitmap.width !== 640 || bitmap.height !== 480) return -1;
      let differing = 0;
      for (let i = 0; i < have.length; i += 4) {
        if (have[i] !== want[i] || have[i + 1] !== want[i + 1] || have[i + 2] !== want[i + 2] ||
            have[i + 3] !== want[i + 3]) differing += 1;
      }
      return differing;
    }, pngBase64);
  }

  // The number of differing pixels once the canvas shows the picture, or after 10 s.
  async function differingWithin(pngBase64) {
    const end = Date.now() + 10000;
    for (;;) {
      const differing = await differingPixels(pngBase64);
      if (differing === 0 || Date.now() > end) return differing;
      await page.waitForTimeout(50);
    }
  }
  // The page's point over picture pixel (x, y) of the canvas, whatever its scale.
  async function pictureToPage(x, y) {
    const box = await screen.boundingBox();
    return [box.x + ((x + 0.5) * box.width) / 640, box.y + ((y + 0.5) * box.height) / 480];
  }

  async function waitForState(state) {
    await page.waitForFunction((s) => document.getElementById('screen').dataset.state === s, state,
      { timeout: 30000 });
  }
  async function waitForFrameAfter(before) {
    await page.waitForFunction((n) => Number(document.getElementById('screen').dataset.frame) > n,
      before, { timeout: 30000 });
  }
  // The texts of the boxes shown one after the other, each closed with Return, until the
  // page leaves the message state. The test counts the box's close events with a
  // listener of its own, which runs after the page's (which opens the next box).
  const countBoxCloses = () => page.evaluate(() => {
    window.testBoxCloses = 0;
    document.getElementById('message').addEventListener('close', () => { window.testBoxCloses += 1; });
  });
  async function collectBoxes() {
    const texts = [];
    while ((await attr('state')) === 'message' && texts.length < 20) {
      await page.waitForFunction(() => document.getElementById('message').open);
      texts.push(await page.locator('#message-text').textContent());
      const closes = await page.evaluate(() => window.testBoxCloses);
      await page.keyboard.press('Enter');
      await page.waitForFunction((n) => window.testBoxCloses > n, closes);
    }
    return texts;
  }
  // Lets the page run its animation frames until their clock has gone on by ms: the turns in
  // which a key still read as held would act again (a held key repeats on its fifth turn;
  // turns without a change are 50 ms apart). Waits 30 s at most.
  async function runFramesFor(ms) {
    await page.evaluate((span) => {
      window.testFramesRun = false;
      let first;
      const next = (now) => {
        first ??= now;
        if (now - first >= span) window.testFramesRun = true;
        else window.requestAnimationFrame(next);
      };
      window.requestAnimationFrame(next);
    }, ms);
    await page.waitForFunction(() => window.testFramesRun, null, { timeout: 30000 });
  }
  // Chooses the file in the file input; returns the frame count before. The page is
  // 'loading' from the file's choice until the viewer's start-up on it has run.
  async function openFile(file) {
    const before = await frame();
    await page.setInputFiles('#archive', file);
    await page.waitForFunction(() => document.getElementById('screen').dataset.state !== 'loading');
    return before;
  }


  // Drops the file onto the page as a user drops it from a file manager; returns the
  // frame count before. The page is 'loading' from the drop until the viewer's start-up
  // on the file has run.
  async function dropFile(file) {
    const before = await frame();
    const dataTransfer = await page.evaluateHandle(({ name, base64 }) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
      return transfer;
    }, { name: path.basename(file), base64: readFileSync(file).toString('base64') });
    await page.dispatchEvent('main', 'drop', { dataTransfer });
    await page.waitForFunction(() => document.getElementById('screen').dataset.state !== 'loading');
    return before;
  }

  return { screen, attr, frame, differingPixels, differingWithin, pictureToPage, waitForState,
    waitForFrameAfter, countBoxCloses, collectBoxes, runFramesFor, openFile, dropFile };
}
