// The viewer's page in headless Chromium, served by scripts/serve-web.sh on a free port:
// the demo, the link to the licence, an archive chosen through the file input, keys whose pictures equal
// `kelvarn view` of the same state, the mouse (a drag, a wheel step, the cursor
// information held by a click) and the level list likewise, the F1 box and its three ways to close, Escape, a
// level that warns, a key held while the page loses the focus (the window's blur, the tab
// hidden), Page Down onto a level whose switch warns released while the box is open (one
// switch), a table of damaged archives whose boxes equal the desktop
// viewer's messages, each followed by a page that still opens the next file, and a
// dropped file. Files are opened with the browser offline: once loaded, the page needs no
// network. The line above the picture and the title name the file on show; the favicon is
// the viewer's icon. Then the page as one file (kelvarn-viewer.html), opened from the disk
// and served: the demo, a level switch and a chosen file, fetching nothing; and the site's
// index.html opened from the disk, which points to that file.
//
// node page_test.mjs --site DIR --serve serve-web.sh --fixtures make_page_fixtures.js
//                    --native NATIVE_BUILD_DIR --work DIR
// Exit status 0 when every check holds, 1 when one fails, 77 when something it needs
// (the native build, Chromium, playwright-core) is missing.
import { spawn, spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { pageHelpers } from './page_helpers.mjs';

const SKIP = 77;
const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].slice(2)] = process.argv[i + 1];
for (const name of ['site', 'serve', 'fixtures', 'native', 'work']) {
  if (!options[name]) {
    console.error(`page_test: --${name} is missing`);
    process.exit(2);
  }
}

function skip(reason) {
  console.log(`SKIPPED: ${reason}`);
  process.exit(SKIP);
}

const tool = path.join(options.native, 'kelvarn');
const desktopViewer = path.join(options.native, 'kelvarn-viewer');
if (!existsSync(tool)) skip(`no native kelvarn in ${options.native}`);
const chromiumPath =
  process.env.KELVARN_CHROMIUM ||
  (process.env.PATH || '')
    .split(path.delimiter)
    .map((dir) => path.join(dir, 'chromium'))
    .find((file) => existsSync(file));
if (!chromiumPath) skip('no chromium on PATH (or in KELVARN_CHROMIUM)');
let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  skip('playwright-core is not installed (npm ci)');
}

let failures = 0;
let checks = 0;
function check(condition, what) {
  checks += 1;
  if (condition) {
    console.log(`ok - ${what}`);
  } else {
    failures += 1;
    console.log(`FAILED - ${what}`);
  }
}
function checkEqual(actual, expected, what) {
  const same = JSON.stringify(actual) === JSON.stringify(expected);
  check(same, same ? what : `${what}: got ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
}

// The fixtures, made by our own testkit (the web build's fixture program under Node).
const work = path.resolve(options.work);
rmSync(work, { recursive: true, force: true });
mkdirSync(work, { recursive: true });
const made = spawnSync(process.execPath, ['--no-experimental-fetch', options.fixtures, work], {
  encoding: 'utf8',
});
if (made.status !== 0) {
  console.error(`page_test: the fixtures could not be made: ${made.stderr}`);
  process.exit(1);
}
const fixture = (name) => path.join(work, name);

// The name of an archive's level by its index: its entry among the level entries (type 0)
// that `kelvarn list` gives.
function levelName(archive, index) {
  return spawnSync(tool, ['list', archive, '0'], { encoding: 'utf8' }).stdout.split('\n')[index].split('\t')[3];
}

// The line above the picture and the page's title name the file and the level on show.
async function checkNames(page, name, what) {
  const level = await page.locator('#level-name').textContent();
  checkEqual(await page.locator('#file-line').innerText(), `Showing ${name} ${level}`,
    `${what}: the line above the picture says "Showing ${name}" and the level`);
  checkEqual(await page.title(), `Kelvarn Level Viewer v1.0 - ${name} - ${level}`,
    `${what}: the title names ${name} and ${level}`);
}

// The page's favicon: the viewer's icon as the web build draws it (site/kelvarn-viewer.svg),
// linked as HREF, or, when HREF is null, inside the page as a data URI; it loads as a
// 256 x 256 picture.
async function checkIcon(page, href, what) {
  const icon = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="icon"]');
    const image = new Image();
    image.src = link.href;
    await image.decode();
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    return { href: link.getAttribute('href'), width: image.naturalWidth, height: image.naturalHeight,
      svg: new TextDecoder().decode(bytes) };
  });
  if (href) checkEqual(icon.href, href, `${what}: the favicon is ${href}`);
  else check(icon.href.startsWith('data:image/svg+xml;base64,'), `${what}: the favicon is inside the page`);
  checkEqual(icon.svg, readFileSync(path.join(options.site, 'kelvarn-viewer.svg'), 'utf8'),
    `${what}: the favicon is the viewer's icon`);
  checkEqual([icon.width, icon.height], [256, 256], `${what}: the favicon loads as a 256 x 256 picture`);
}

// `kelvarn view` of a state, as PNG bytes in base64.
let viewCount = 0;
function viewPicture(archive, state) {
  const output = path.join(work, `view-${(viewCount += 1)}.png`);
  const args = ['view', archive, '--level', String(state.level), '--scroll', `${state.x},${state.y}`,
    '--zoom', String(state.zoom), '-o', output];
  if (state.flags) args.push('--flags');
  if (state.inspect) args.push('--inspect', state.inspect);
  if (state.levels) args.push('--levels');
  if (state.help) args.push('--help-overlay');
  const run = spawnSync(tool, args, { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`kelvarn ${args.join(' ')}: ${run.stderr}`);
  return readFileSync(output).toString('base64');
}

// The message boxes of the desktop viewer for an archive, as it prints them on standard
// error without a display, with the archive's path put as the page puts it (the file's
// name). When the page runs the viewer on it, so does the desktop viewer, which then
// stops at the window it cannot open: the boxes before it are all there are, since
// after the window only a fatal one can come. When the page ends the run, the desktop
// viewer does too, by itself: it gets an offscreen window (SDL's offscreen driver, on
// request) and prints every box up to its end. Null without a desktop viewer.
function desktopMessages(file, pageRuns) {
  if (!existsSync(desktopViewer)) return null;
  const env = { ...process.env };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  if (!pageRuns) env.SDL_VIDEODRIVER = 'offscreen';
  const run = spawnSync(desktopViewer, [file], { encoding: 'latin1', env, timeout: 120000 });
  const lines = run.stderr.split('\n');
  const windowLine = lines.indexOf("ERROR: Couldn't open the viewer window!");
  const messages = (windowLine >= 0 ? lines.slice(0, windowLine) : lines)
    .filter((line) => /^(WARNING|ERROR): |^Error (reading from|writing to) stream$/.test(line))
    .map((line) => line.split(file).join(path.basename(file)));
  return { messages, agrees: pageRuns ? windowLine >= 0 : run.status !== null && windowLine < 0 };
}

// The page's server on a free port.
const server = spawn('bash', [options.serve, '0'], {
  env: { ...process.env, WEB_SITE_DIR: options.site },
  stdio: ['ignore', 'pipe', 'inherit'],
});
// The server ends with this script, however it ends.
process.on('exit', () => server.kill('SIGTERM'));
const url = await new Promise((resolve, reject) => {
  let seen = '';
  server.stdout.on('data', (chunk) => {
    seen += chunk;
    const found = seen.match(/Serving (http:\/\/127\.0\.0\.1:\d+\/)/);
    if (found) resolve(found[1]);
  });
  server.on('exit', (code) => reject(new Error(`the server ended with status ${code}`)));
  setTimeout(() => reject(new Error('the server did not start')), 30000);
});

const browser = await chromium.launch({
  executablePath: chromiumPath,
  headless: true,
  chromiumSandbox: process.getuid?.() !== 0,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});

try {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1100 } });
  const page = await context.newPage();
  const pageErrors = [];
  page.on('pageerror', (error) => pageErrors.push(error.message));
  const { screen, attr, frame, differingPixels, differingWithin, pictureToPage, waitForState,
    waitForFrameAfter, countBoxCloses, collectBoxes, runFramesFor, openFile, dropFile } = pageHelpers(page);

  // The demo, at once.
  const started = Date.now();
  await page.goto(url);
  await waitForState('ready');
  await waitForFrameAfter(0);
  await countBoxCloses();
  const firstPicture = await page.evaluate(
    () => performance.getEntriesByName('kelvarn-first-picture')[0]?.startTime ?? -1);
  console.log(`# first picture of the demo ${firstPicture.toFixed(0)} ms after navigation` +
    ` (${Date.now() - started} ms by the test's clock)`);
  const demo = path.join(options.site, 'demo.DAT');
  checkEqual(await differingPixels(viewPicture(demo, { level: 0, x: 0, y: 0, zoom: 1 })), 0,
    'the demo shows the picture of kelvarn view');
  checkEqual(await page.locator('#archive-name').textContent(), 'demo.DAT', 'the archive name shows');
  checkEqual(await page.locator('#level-name').textContent(), levelName(demo, 0), 'the level name shows');
  await checkNames(page, 'demo.DAT', 'the demo');
  await checkIcon(page, 'kelvarn-viewer.svg', 'the page');
  checkEqual(await page.locator('#archive').evaluate((input) => getComputedStyle(input).opacity), '0',
    'the file input\'s own text (the file it chose, or none) is hidden under its button');
  checkEqual(await attr('level'), '0', 'data-level is the first level');

  // The licence: a link to the site's LICENSE.txt, served as text, the project's LICENSE.
  checkEqual(await page.locator('a#licence').getAttribute('href'), 'LICENSE.txt', 'the page links to its licence');
  const licence = await page.request.get(new URL('LICENSE.txt', page.url()).href);
  checkEqual(licence.status(), 200, 'LICENSE.txt is served');
  check((licence.headers()['content-type'] || '').startsWith('text/plain'), 'LICENSE.txt is served as plain text');
  checkEqual(await licence.text(), readFileSync(new URL('../../../LICENSE', import.meta.url), 'utf8'),
    "the page's LICENSE.txt is the project's LICENSE");

  // From here on the page is offline: nothing it does needs the network.
  let requests = 0;
  page.on('request', () => { requests += 1; });
  await context.setOffline(true);

  // An archive through the file input, then the keys.
  const keys = fixture('keys.DAT');
  let before = await openFile(keys);
  await waitForFrameAfter(before);
  await page.waitForFunction(() => document.getElementById('archive-name').textContent === 'keys.DAT');
  await checkNames(page, 'keys.DAT', 'a file chosen through the file input');
  const state = { level: 0, x: 0, y: 0, zoom: 1, flags: false };
  checkEqual(await differingPixels(viewPicture(keys, state)), 0, 'keys.DAT opened through the file input');
  await screen.focus();
  const steps = [
    ['ArrowRight', (s) => { s.x += 1; }], ['ArrowRight', (s) => { s.x += 1; }],
    ['ArrowRight', (s) => { s.x += 1; }], ['ArrowDown', (s) => { s.y += 1; }],
    ['ArrowDown', (s) => { s.y += 1; }], ['PageDown', (s) => { s.level = 1; }],
    ['F6', (s) => { s.zoom = 2; }], ['Tab', (s) => { s.flags = true; }],
  ];
  for (const [key, change] of steps) {
    before = await frame();
    await page.keyboard.press(key);
    await waitForFrameAfter(before);
    change(state);
    checkEqual(await differingPixels(viewPicture(keys, state)), 0,
      `${key}: the picture of kelvarn view --level ${state.level} --scroll ${state.x},${state.y} --zoom ${state.zoom}${state.flags ? ' --flags' : ''}`);
  }
  checkEqual(await attr('level'), '1', 'data-level follows Page Down');
  checkEqual(await page.title(), `Kelvarn Level Viewer v1.0 - keys.DAT - ${levelName(keys, 1)}`,
    'the title follows Page Down to the second level');
  // H shows the help overlay; Esc closes it, and the page goes on with the level.
  for (const [key, help] of [['KeyH', true], ['Escape', false]]) {
    before = await frame();
    await page.keyboard.press(key);
    await waitForFrameAfter(before);
    checkEqual(await differingPixels(viewPicture(keys, { ...state, help })), 0,
      `${key}: the picture of kelvarn view${help ? ' --help-overlay' : ''}`);
  }
  checkEqual(await attr('level'), '1', 'Esc on the help overlay leaves the level shown');

  // The mouse: a drag of two tiles and a half to the left at zoom 2 scrolls two columns,
  // the wheel away from the user zooms in about the pointer, and with I a click holds the information of
  // the cell under it (picture pixel (100, 100): two cells right and down at zoom 3).
  await page.mouse.move(...(await pictureToPage(400, 240)));
  await page.mouse.down();
  await page.mouse.move(...(await pictureToPage(320, 240)), { steps: 4 });
  await page.mouse.up();
  state.x += 2;
  checkEqual(await differingWithin(viewPicture(keys, state)), 0, 'a drag scrolls as kelvarn view --scroll shows');
  await page.mouse.wheel(0, -100);
  // The cell under (320, 240), 10 and 7 cells in at zoom 2, is 6 and 5 cells in at zoom 3.
  state.zoom = 3;
  state.x += 10 - 6;
  state.y += 7 - 5;
  checkEqual(await differingWithin(viewPicture(keys, state)), 0,
    `the wheel zooms in about the pointer as kelvarn view --zoom 3 --scroll ${state.x},${state.y} shows`);
  await page.keyboard.press('i');
  await page.mouse.move(...(await pictureToPage(100, 100)));
  await page.mouse.down();
  await page.mouse.up();
  await page.mouse.move(...(await pictureToPage(500, 400)));
  state.inspect = `${state.x + 2},${state.y + 2}`;
  checkEqual(await differingWithin(viewPicture(keys, state)), 0,
    `I and a click hold the cursor information of kelvarn view --inspect ${state.inspect}`);
  await page.keyboard.press('i');
  state.inspect = null;
  checkEqual(await differingWithin(viewPicture(keys, state)), 0, 'I again takes the information away');
  // L opens the level list; Escape closes it and ends nothing.
  await page.keyboard.press('l');
  checkEqual(await differingWithin(viewPicture(keys, { ...state, levels: true })), 0,
    'L shows the level list of kelvarn view --levels');
  await page.keyboard.press('Escape');
  checkEqual(await differingWithin(viewPicture(keys, state)), 0, 'Escape closes the level list');
  checkEqual(await attr('state'), 'ready', 'Escape on the level list ends nothing');
  checkEqual(await page.locator('#level-name').textContent(), 'TALL', 'the level name follows Page Down');

  // F1, closed with Return, Escape and the button; none of them acts in the viewer.
  for (const close of ['Enter', 'Escape', 'button']) {
    await screen.focus();
    await page.keyboard.press('F1');
    await waitForState('message');
    check(await page.locator('#message').evaluate((d) => d.open), `F1 opens the box (closed by ${close})`);
    checkEqual(await page.locator('#message-text').textContent(), 'Map size:\t\t45 x 50\n\nBG - FG - BONUS',
      'the F1 box tells the map size and the tile sets');
    checkEqual(await page.locator('#message-caption').textContent(), 'Kelvarn Level Viewer v1.0 - keys.DAT',
      'the box has the viewer\'s title as its caption');
    if (close === 'button') await page.click('#message-ok');
    else await page.keyboard.press(close);
    await waitForState('ready');
    check(!(await page.locator('#message').evaluate((d) => d.open)), `${close} closes the box`);
  }
  // Escape without a box ends nothing: the next key still acts.
  await screen.focus();
  await page.keyboard.press('Escape');
  before = await frame();
  await page.keyboard.press('Tab');
  await waitForFrameAfter(before);
  state.flags = false;
  checkEqual(await attr('state'), 'ready', 'Escape without a box ends nothing');
  checkEqual(await differingPixels(viewPicture(keys, state)), 0, 'after the boxes and Escape the picture is kelvarn view\'s');

  // A level that warns: the desktop viewer's messages, one box each, then the picture.
  const warns = fixture('warns.DAT');
  before = await openFile(warns);
  const warnTexts = await collectBoxes();
  const warnsDesktop = desktopMessages(warns, true);
  if (warnsDesktop) checkEqual(warnTexts, warnsDesktop.messages, 'warns.DAT: the desktop viewer\'s warnings');
  checkEqual(warnTexts, ['WARNING: map size (bg)', 'WARNING: wrong flag in actor file'],
    'warns.DAT: its warnings in their order');
  await waitForFrameAfter(before);
  checkEqual(await differingPixels(viewPicture(warns, { level: 0, x: 0, y: 0, zoom: 1 })), 0,
    'warns.DAT: the picture after the boxes');

  // A held key that the page cannot see released: the page loses the focus (the window's
  // blur, the tab hidden) while Right is down. The press and the loss of the focus come in
  // one task, before the viewer's next turn: one column, then no more however many turns
  // the viewer runs.
  const secondWarns = fixture('second-level-warns.DAT');
  before = await openFile(secondWarns);
  await waitForFrameAfter(before);
  const plain = { level: 0, x: 0, y: 0, zoom: 1 };
  checkEqual(await differingPixels(viewPicture(secondWarns, plain)), 0, 'second-level-warns.DAT opens');
  const focusLosses = [['the window\'s blur', 'blur'], ['the tab hidden', 'hidden']];
  for (const [loss, kind] of focusLosses) {
    before = await frame();
    await page.evaluate((how) => {
      document.getElementById('screen').dispatchEvent(
        new KeyboardEvent('keydown', { code: 'ArrowRight', key: 'ArrowRight', bubbles: true }));
      if (how === 'blur') {
        window.dispatchEvent(new Event('blur'));
      } else {
        Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
        delete document.visibilityState;  // visible again, as the tab is shown again
      }
    }, kind);
    await waitForFrameAfter(before);
    const scrolled = await frame();
    await runFramesFor(1000);
    plain.x += 1;
    checkEqual(await differingPixels(viewPicture(secondWarns, plain)), 0,
      `Right held through ${loss}: one column (kelvarn view --scroll ${plain.x},0)`);
    checkEqual(await frame(), scrolled, `Right held through ${loss}: no picture after it`);
    await page.evaluate(() => document.getElementById('screen').dispatchEvent(
      new KeyboardEvent('keyup', { code: 'ArrowRight', key: 'ArrowRight', bubbles: true })));
  }

  // Page Down onto the level that warns: the box opens during the switch, the key is
  // released while it is open (its keyup goes to the box), the box is closed with Return.
  // One switch, and its picture, however many turns the viewer runs after it.
  await screen.focus();
  await page.keyboard.down('PageDown');
  await waitForState('message');
  await page.waitForFunction(() => document.getElementById('message').open);
  checkEqual(await page.locator('#message-text').textContent(), 'WARNING: wrong flag in sprite file',
    'Page Down onto ODDSPRITE: the sprite\'s warning in a box');
  await page.keyboard.up('PageDown');
  before = await frame();
  const closesBefore = await page.evaluate(() => window.testBoxCloses);
  await page.keyboard.press('Enter');
  await page.waitForFunction((n) => window.testBoxCloses > n, closesBefore);
  await waitForState('ready');
  await waitForFrameAfter(before);
  await runFramesFor(1000);
  checkEqual(await attr('state'), 'ready', 'Page Down released in the box: no other box after it');
  checkEqual(await attr('level'), '1', 'Page Down released in the box: one level switch');
  const loads = (await page.locator('#log').textContent()).split('\n')
    .filter((line) => line.startsWith('loading level file ')).map((line) => line.split('... ')[0]);
  checkEqual(loads, ['loading level file PLAIN', 'loading level file ODDSPRITE'],
    'Page Down released in the box: the log loads ODDSPRITE once');
  checkEqual(await differingPixels(viewPicture(secondWarns, { level: 1, x: 0, y: 0, zoom: 1 })), 0,
    'Page Down released in the box: the picture of kelvarn view --level 1');

  // A first level whose map cannot be loaded: its box, then the page runs on the archive
  // (its notice), and Page Down shows the next level.
  const unloadable = fixture('first-level-unloadable.DAT');
  await openFile(unloadable);
  checkEqual(await collectBoxes(), ["ERROR: Couldn't load level EMPTY!"],
    'first-level-unloadable.DAT: the box of the level that cannot be loaded');
  await waitForState('ready');
  checkEqual(await attr('level'), '0', 'first-level-unloadable.DAT: the first level shows');
  checkEqual(await page.locator('#level-name').textContent(), 'EMPTY',
    'first-level-unloadable.DAT: its name shows');
  checkEqual(await page.locator('#status').textContent(), '',
    'first-level-unloadable.DAT: no status line, as for any archive shown');
  await screen.focus();
  before = await frame();
  await page.keyboard.press('PageDown');
  await waitForFrameAfter(before);
  checkEqual(await attr('level'), '1', 'first-level-unloadable.DAT: Page Down leads to AFTER');
  checkEqual(await differingPixels(viewPicture(unloadable, { level: 1, x: 0, y: 0, zoom: 1 })), 0,
    'first-level-unloadable.DAT: Page Down shows the picture of kelvarn view --level 1');

  // Damaged archives: the desktop viewer's messages, then a page that opens the next.
  const damaged = ['damaged-not-an-archive.txt', 'damaged-empty.DAT', 'damaged-cut-in-a-header.DAT',
    'damaged-cut-in-the-data.DAT', 'damaged-no-background-tiles.DAT', 'damaged-no-map-plane.DAT',
    'damaged-scrambled-tiles.DAT'];
  for (const name of damaged) {
    const file = fixture(name);
    await openFile(file);
    const texts = await collectBoxes();
    const runs = (await attr('state')) === 'ready';
    const desktop = desktopMessages(file, runs);
    if (desktop) {
      checkEqual(texts, desktop.messages, `${name}: the desktop viewer's messages`);
      check(desktop.agrees, `${name}: the desktop viewer ${runs ? 'runs on it too' : 'ends too'}`);
    } else {
      console.log(`# ${name}: ${JSON.stringify(texts)} (no desktop viewer to compare with)`);
    }
    if ((await attr('state')) === 'error') {
      checkEqual(await page.locator('#file-line').innerText(), `Opened ${name}`,
        `${name}: the line above the picture names the file, opened with nothing to show`);
      check((await page.locator('#status').textContent()).includes(name), `${name}: the status names the file`);
      checkEqual(await attr('level'), '-1', `${name}: no level shows`);
    }
  }
  before = await openFile(keys);
  await waitForFrameAfter(before);
  checkEqual(await attr('state'), 'ready', 'after the damaged archives the page opens keys.DAT');
  checkEqual(await differingPixels(viewPicture(keys, { level: 0, x: 0, y: 0, zoom: 1 })), 0,
    'keys.DAT shows again from its first level');

  // A file dropped onto the page.
  const secondWarnsPlain = { level: 0, x: 0, y: 0, zoom: 1 };
  before = await dropFile(secondWarns);
  await waitForFrameAfter(before);
  checkEqual(await differingPixels(viewPicture(secondWarns, secondWarnsPlain)), 0,
    'a dropped file shows the picture of kelvarn view');
  await checkNames(page, 'second-level-warns.DAT', 'a dropped file');

  checkEqual(requests, 0, 'no request left the page after it was loaded');
  checkEqual(pageErrors, [], 'no script error on the page');

  // The time to draw one picture: the turn that draws it and its copy to the canvas.
  const times = await page.evaluate(() => performance.getEntriesByName('kelvarn-picture').map((e) => e.duration));
  times.sort((a, b) => a - b);
  console.log(`# one picture: median ${times[Math.floor(times.length / 2)].toFixed(2)} ms over ${times.length}`);

  // The page as one file, alone in a folder and opened from the disk, and served: the
  // demo, a level switch and a chosen file, each picture that of kelvarn view, with
  // nothing fetched but the page itself.
  const singleCopy = path.join(work, 'single', 'kelvarn-viewer.html');
  mkdirSync(path.dirname(singleCopy), { recursive: true });
  copyFileSync(path.join(options.site, 'kelvarn-viewer.html'), singleCopy);
  for (const [how, address] of [['opened from the disk', pathToFileURL(singleCopy).href],
    ['served', `${url}kelvarn-viewer.html`]]) {
    const what = `kelvarn-viewer.html ${how}`;
    const singleContext = await browser.newContext({ viewport: { width: 1400, height: 1100 } });
    const single = await singleContext.newPage();
    const errors = [];
    single.on('pageerror', (error) => errors.push(error.message));
    const fetched = [];
    single.on('request', (request) => {
      if (request.url() !== address && !request.url().startsWith('data:')) fetched.push(request.url());
    });
    const on = pageHelpers(single);
    await single.goto(address);
    await on.waitForState('ready');
    await on.waitForFrameAfter(0);
    checkEqual(await on.differingPixels(viewPicture(demo, { level: 0, x: 0, y: 0, zoom: 1 })), 0,
      `${what}: the demo shows the picture of kelvarn view`);
    await checkNames(single, 'demo.DAT', what);
    await checkIcon(single, null, what);
    checkEqual(await single.locator('details#licence pre').textContent(),
      readFileSync(new URL('../../../LICENSE', import.meta.url), 'utf8'), `${what}: the licence is inside the page`);
    await on.screen.focus();
    before = await on.frame();
    await single.keyboard.press('PageDown');
    await on.waitForFrameAfter(before);
    checkEqual(await on.attr('level'), '1', `${what}: Page Down switches to the second level`);
    checkEqual(await on.differingPixels(viewPicture(demo, { level: 1, x: 0, y: 0, zoom: 1 })), 0,
      `${what}: the second level is the picture of kelvarn view --level 1`);
    checkEqual(await single.locator('#level-name').textContent(), levelName(demo, 1),
      `${what}: the second level's name shows`);
    before = await on.openFile(keys);
    await on.waitForFrameAfter(before);
    checkEqual(await on.differingPixels(viewPicture(keys, { level: 0, x: 0, y: 0, zoom: 1 })), 0,
      `${what}: keys.DAT opened through the file input`);
    await checkNames(single, 'keys.DAT', `${what}, a chosen file`);
    checkEqual(fetched, [], `${what}: nothing fetched but the page`);
    checkEqual(errors, [], `${what}: no script error`);
    await singleContext.close();
  }

  // The site's index.html opened from the disk cannot fetch its files: it says which file
  // opens from the disk.
  const fromDisk = await context.newPage();
  await fromDisk.goto(pathToFileURL(path.join(options.site, 'index.html')).href);
  await pageHelpers(fromDisk).waitForState('error');
  check((await fromDisk.locator('#status').textContent()).includes('kelvarn-viewer.html, beside it, opens from the disk'),
    'index.html opened from the disk points to kelvarn-viewer.html');
} finally {
  await browser.close();
  server.kill('SIGTERM');
}

console.log(`${checks - failures} passed, ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
