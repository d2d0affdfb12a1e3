// Makes kelvarn-viewer.html, the page as one file that opens from the disk without a
// server (and from any static server): index.html with its style sheet and scripts put
// inside it, its icon as a data URI, and every other file given (those that viewer.js
// fetches from beside the page when it is served: the module's .wasm, hexdigits.png,
// demo.DAT) in base64 in its #page-files element, where viewer.js finds them; a link to a
// text file (the licence) becomes the text itself, shown when its summary is clicked.
//   node make_single_page.mjs OUT.html index.html=PATH NAME=PATH...
// Status 1, with nothing written, when the page refers to a file not given, when a text
// put inside it would end its element early, or when a reference is left over.
import { readFileSync, renameSync, writeFileSync } from 'node:fs';

function fail(message) {
  console.error(`make_single_page: ${message}`);
  process.exit(1);
}

const [out, ...pairs] = process.argv.slice(2);
const files = new Map(pairs.map((pair) => {
  const equals = pair.indexOf('=');
  if (equals <= 0) fail(`${pair} is not NAME=PATH`);
  return [pair.slice(0, equals), readFileSync(pair.slice(equals + 1))];
}));
if (!out || !files.has('index.html')) fail('usage: make_single_page.mjs OUT.html index.html=PATH NAME=PATH...');
const inlined = new Set(['index.html']);

// A file the page refers to, taken out of the files that go into #page-files.
function take(name) {
  const bytes = files.get(name);
  if (!bytes) fail(`index.html refers to ${name}, which is not given`);
  inlined.add(name);
  return bytes;
}
// A text put inside an element: one that holds the element's end tag (or, in a script,
// the start of an HTML comment, which changes how the end tag is found) would end it early.
function inside(name, element) {
  const text = take(name).toString('utf8');
  const bad = new RegExp(element === 'script' ? '</script|<!--' : `</${element}`, 'i');
  if (bad.test(text)) fail(`${name} holds text that would end its <${element}> early`);
  return `<${element}>\n${text}</${element}>`;
}
const base64 = (bytes) => Buffer.from(bytes).toString('base64');
const escaped = (bytes) => Buffer.from(bytes).toString('utf8')
  .replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

let html = take('index.html').toString('utf8')
  .replace(/<link rel="stylesheet" href="([^"]+)">/g, (_, name) => inside(name, 'style'))
  .replace(/<link rel="icon" href="([^"]+)" type="([^"]+)">/g,
    (_, name, type) => `<link rel="icon" href="data:${type};base64,${base64(take(name))}" type="${type}">`)
  .replace(/<script src="([^"]+)"><\/script>/g, (_, name) => inside(name, 'script'))
  // A link to a text file (the licence) opens that text in place: the file is inside the
  // page, shown when its summary is clicked.
  .replace(/<a id="([^"]+)" href="([^"]+\.txt)">([^<]*)<\/a>/g,
    (_, id, name, label) => `<details id="${id}"><summary>${label}</summary><pre>${escaped(take(name))}</pre></details>`);
const leftOver = html.match(/\b(?:src|href)="(?!data:)[^"]*"/);
if (leftOver) fail(`index.html still refers to a file: ${leftOver[0]}`);

const carried = Object.fromEntries([...files].filter(([name]) => !inlined.has(name))
  .map(([name, bytes]) => [name, base64(bytes)]));
const element = `<script type="application/json" id="page-files">${JSON.stringify(carried)}</script>\n`;
const firstScript = html.indexOf('<script>');
if (firstScript < 0) fail('index.html has no script');
html = html.slice(0, firstScript) + element + html.slice(firstScript);

writeFileSync(`${out}.tmp`, html);
renameSync(`${out}.tmp`, out);
