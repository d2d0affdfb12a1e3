// web/make_single_page.mjs on small pages of its own: a page whose style sheet, icon and
// scripts go inside it and whose other files go into #page-files, and a table of pages it
// refuses (status 1, no file written).
//   node single_page_test.mjs MAKE_SINGLE_PAGE.mjs WORK_DIR
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [maker, workDir] = process.argv.slice(2);
const work = path.resolve(workDir);
rmSync(work, { recursive: true, force: true });
mkdirSync(work, { recursive: true });

let failures = 0;
function check(condition, what) {
  console.log(`${condition ? 'ok' : 'FAILED'} - ${what}`);
  if (!condition) failures += 1;
}

const PAGE = '<!DOCTYPE html>\n<head>\n<link rel="icon" href="icon.svg" type="image/svg+xml">\n' +
  '<link rel="stylesheet" href="style.css">\n</head>\n<body>\n<script src="module.js"></script>\n' +
  '<script src="page.js"></script>\n</body>\n';
const GOOD = {
  'index.html': PAGE,
  'icon.svg': '<svg xmlns="http://www.w3.org/2000/svg"/>',
  'style.css': 'body { margin: 0; }\n',
  'module.js': 'var $module = "$&";\n',
  'page.js': 'const page = 1;\n',
  'data.bin': Buffer.from([0, 1, 2, 254, 255]),
};

// Runs the maker on the files (name -> text or bytes); its status and its page, if any.
function make(name, files) {
  const folder = path.join(work, name);
  mkdirSync(folder);
  const pairs = Object.entries(files).map(([file, content]) => {
    writeFileSync(path.join(folder, file), content);
    return `${file}=${path.join(folder, file)}`;
  });
  const out = path.join(folder, 'single.html');
  const run = spawnSync(process.execPath, [maker, out, ...pairs], { encoding: 'utf8' });
  return { status: run.status, stderr: run.stderr, page: existsSync(out) ? readFileSync(out, 'utf8') : null };
}

const good = make('good', GOOD);
check(good.status === 0, `the page is made${good.status === 0 ? '' : `: ${good.stderr.trim()}`}`);
const page = good.page ?? '';
check(!/\b(?:src|href)="(?!data:)/.test(page), 'no reference to a file is left');
check(page.includes(`<style>\n${GOOD['style.css']}</style>`), 'the style sheet is inside');
check(page.includes(`href="data:image/svg+xml;base64,${Buffer.from(GOOD['icon.svg']).toString('base64')}"`),
  'the icon is a data URI');
const order = ['id="page-files"', GOOD['module.js'], GOOD['page.js']].map((text) => page.indexOf(text));
check(order[0] >= 0 && order[0] < order[1] && order[1] < order[2],
  '#page-files, then the scripts in their order (their text as it stands)');
const carried = page.match(/<script type="application\/json" id="page-files">(.*?)<\/script>/)?.[1];
const files = carried ? JSON.parse(carried) : {};
check(JSON.stringify(Object.keys(files)) === '["data.bin"]' &&
  Buffer.from(files['data.bin'], 'base64').equals(GOOD['data.bin']),
  '#page-files holds the other file, byte for byte');

const REFUSED = [
  ['a script that holds its end tag', { 'page.js': 'const text = "</SCRIPT>";\n' }],
  ['a script that holds the start of a comment', { 'page.js': 'const text = "<!--";\n' }],
  ['a style sheet that holds its end tag', { 'style.css': 'body::after { content: "</style>"; }\n' }],
  ['a page that refers to a file not given', { 'index.html': PAGE.replace('page.js', 'other.js') }],
  ['a page with a reference left over', { 'index.html': PAGE.replace('<body>', '<body><img src="a.png">') }],
];
for (const [what, change] of REFUSED) {
  const refused = make(what.replaceAll(' ', '-'), { ...GOOD, ...change });
  check(refused.status === 1 && refused.page === null && refused.stderr.startsWith('make_single_page: '),
    `${what}: refused with a message, nothing written (status ${refused.status})`);
}

process.exit(failures === 0 ? 0 : 1);
