// The page's script around the viewer's module: hands it files, keys and the mouse over
// the canvas (in picture pixels), runs one turn
// per animation frame, copies its 640 x 480 picture onto the canvas and shows its boxes
// and log. Files are read in the page and never sent anywhere. The files it starts with
// (the module's .wasm, hexdigits.png, demo.DAT) are fetched from beside the page, or, in
// kelvarn-viewer.html (the page as one file, which needs no server), read from its
// #page-files element: base64 texts by file name.
'use strict';

(() => {
  // The browser's key positions (KeyboardEvent.code) and the viewer's key codes. Only
  // these keys reach the viewer; their own meaning in the browser is prevented while
  // the canvas has the focus.
  const KEY_CODES = {
    ArrowLeft: 37,
    ArrowUp: 38,
    ArrowRight: 39,
    ArrowDown: 40,
    PageUp: 33,
    PageDown: 34,
    Tab: 9,
    F1: 112,
    F5: 116,
    F6: 117,
    F7: 118,
    F8: 119,
    Enter: 13,
    KeyI: 73,
    KeyL: 76,
    KeyT: 84,
    KeyH: 72,
    Slash: 191,
    Escape: 27,
  };
  const STATES = ['loading', 'ready', 'message', 'error'];
  const WIDTH = 640;
  const HEIGHT = 480;

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const dialog = document.getElementById('message');
  const status = document.getElementById('status');
  const log = document.getElementById('log');
  let frames = 0;

  function setState(state) {
    canvas.dataset.state = state;
  }

  // Whole multiples of 640 x 480 that fit the window below the page's header.
  function fitCanvas() {
    const top = canvas.getBoundingClientRect().top + window.scrollY;
    const width = document.documentElement.clientWidth - 16;
    const height = window.innerHeight - top - 8;
    const scale = Math.max(1, Math.floor(Math.min(width / WIDTH, height / HEIGHT)));
    canvas.style.width = `${WIDTH * scale}px`;
    canvas.style.height = `${HEIGHT * scale}px`;
  }

  function fail(text) {
    setState('error');
    status.textContent = text;
  }

  const pageFiles = (() => {
    const element = document.getElementById('page-files');
    return element ? JSON.parse(element.textContent) : null;
  })();

  async function fetchBytes(name) {
    if (pageFiles) {
      if (!(name in pageFiles)) throw new Error(`${name} is not in the page`);
      return Uint8Array.from(atob(pageFiles[name]), (c) => c.charCodeAt(0));
    }
    const response = await fetch(name);
    if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
    return new Uint8Array(await response.arrayBuffer());
  }

  async function start() {
    fitCanvas();
    window.addEventListener('resize', fitCanvas);
    if (typeof createViewerModule !== 'function') {
      fail('The viewer could not be loaded (kelvarn-viewer.js is missing).');
      return;
    }
    const module = await createViewerModule(
      pageFiles ? { wasmBinary: await fetchBytes('kelvarn-viewer.wasm') } : {});
    const api = {
      create: module.cwrap('page_create', 'number', ['string']),
      putFile: module.cwrap('page_put_file', 'number', ['number', 'string', 'number', 'number']),
      open: module.cwrap('page_open', null, ['number', 'string', 'number', 'number']),
      frame: module.cwrap('page_frame', 'number', ['number', 'number']),
      key: module.cwrap('page_key', null, ['number', 'number', 'number']),
      releaseKeys: module.cwrap('page_release_keys', null, ['number']),
      pointerMove: module.cwrap('page_pointer_move', null, ['number', 'number', 'number', 'number']),
      pointerButton: module.cwrap('page_pointer_button', null, ['number', 'number', 'number', 'number']),
      wheel: module.cwrap('page_wheel', null, ['number', 'number']),
      state: module.cwrap('page_state', 'number', ['number']),
      boxCaption: module.cwrap('page_box_caption', 'string', ['number']),
      boxText: module.cwrap('page_box_text', 'string', ['number']),
      boxError: module.cwrap('page_box_error', 'number', ['number']),
      closeBox: module.cwrap('page_close_box', null, ['number']),
      picture: module.cwrap('page_picture', 'number', ['number']),
      levelIndex: module.cwrap('page_level_index', 'number', ['number']),
      levelName: module.cwrap('page_level_name', 'string', ['number']),
      title: module.cwrap('page_title', 'string', ['number']),
      archiveName: module.cwrap('page_archive_name', 'string', ['number']),
      log: module.cwrap('page_log', 'string', ['number']),
    };
    const page = api.create('/viewer');

    // Bytes cross into the module's memory for the length of one call.
    function withBytes(bytes, call) {
      const pointer = module._malloc(Math.max(bytes.length, 1));
      try {
        module.HEAPU8.set(bytes, pointer);
        return call(pointer, bytes.length);
      } finally {
        module._free(pointer);
      }
    }

    function showPicture() {
      const pointer = api.picture(page);
      if (!pointer) return;
      const pixels = new Uint8ClampedArray(module.HEAPU8.buffer, pointer, WIDTH * HEIGHT * 4);
      context.putImageData(new ImageData(pixels, WIDTH, HEIGHT), 0, 0);
      frames += 1;
      canvas.dataset.frame = String(frames);
    }

    // The names, the log, the state and the box on show, after anything the viewer did.
    // The line above the picture names the file opened last: "Showing" it while one of
    // its levels shows.
    function refresh() {
      const state = STATES[api.state(page)];
      const archive = api.archiveName(page);
      const showing = api.levelIndex(page) >= 0;
      document.getElementById('file-state').textContent = archive ? (showing ? 'Showing' : 'Opened') : '';
      document.getElementById('archive-name').textContent = archive;
      document.getElementById('level-name').textContent = api.levelName(page);
      document.title = api.title(page);
      canvas.dataset.level = String(api.levelIndex(page));
      log.textContent = api.log(page);
      if (state === 'error') {
        status.textContent = `Nothing to show in ${archive}. Choose another file.`;
      } else if (state === 'ready') {
        status.textContent = '';
      }
      if (state === 'message' && !dialog.open) {
        document.getElementById('message-caption').textContent = api.boxCaption(page);
        document.getElementById('message-text').textContent = api.boxText(page);
        const error = api.boxError(page) !== 0;
        const icon = document.getElementById('message-icon');
        icon.textContent = error ? '\u26a0' : '\u2139';
        icon.className = error ? 'icon warning' : 'icon information';
        dialog.showModal();
      }
      setState(state);
    }

    dialog.addEventListener('close', () => {
      api.closeBox(page);
      refresh();
      if (!dialog.open) canvas.focus();
    });

    function openArchive(name, bytes) {
      status.textContent = '';
      withBytes(bytes, (pointer, size) => api.open(page, name, pointer, size));
      refresh();
      if (!dialog.open) canvas.focus();
    }

    // A file chosen while a box is open is left alone: the box is to be closed first.
    async function openFile(file) {
      if (!file || dialog.open) return;
      setState('loading');
      try {
        openArchive(file.name, new Uint8Array(await file.arrayBuffer()));
      } catch (error) {
        fail(`${file.name} could not be read: ${error.message}`);
      }
    }

    // A picture's cost, for whoever measures the page: the turn that draws it and its copy
    // onto the canvas.
    function onFrame(now) {
      const begin = performance.now();
      const drew = api.frame(page, now);
      if (drew) {
        showPicture();
        performance.measure('kelvarn-picture', { start: begin, end: performance.now() });
        if (frames === 1) performance.mark('kelvarn-first-picture');
        refresh();
      } else if (STATES[api.state(page)] !== canvas.dataset.state) {
        refresh();
      }
      window.requestAnimationFrame(onFrame);
    }
    canvas.addEventListener('keydown', (event) => {
      const vk = KEY_CODES[event.code];
      // Escape ends nothing here: a box closes by itself, and the module lets it through
      // only to close the level list or the tile browser.
      if (vk === undefined) return;
      event.preventDefault();
      if (!event.repeat) api.key(page, vk, 1);
    });
    canvas.addEventListener('keyup', (event) => {
      const vk = KEY_CODES[event.code];
      if (vk === undefined) return;
      event.preventDefault();
      api.key(page, vk, 0);
    });
    // The keyup of a key released while the canvas does not have the focus (a box, another
    // element, window or tab has it) goes elsewhere: every key reads as up once the focus
    // goes, until it is pressed again.
    canvas.addEventListener('blur', () => api.releaseKeys(page));
    window.addEventListener('blur', () => api.releaseKeys(page));
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') api.releaseKeys(page);
    });

    // The mouse in picture pixels: the canvas is shown at a whole multiple of its size.
    function picturePoint(event) {
      const box = canvas.getBoundingClientRect();
      return [Math.floor(((event.clientX - box.left) * WIDTH) / box.width),
        Math.floor(((event.clientY - box.top) * HEIGHT) / box.height)];
    }
    // The left button drags the map; the canvas keeps the pointer until it is released,
    // also outside it.
    canvas.addEventListener('pointerdown', (event) => {
      canvas.focus();
      if (event.button !== 0) return;
      canvas.setPointerCapture(event.pointerId);
      api.pointerButton(page, ...picturePoint(event), 1);
    });
    canvas.addEventListener('pointerup', (event) => {
      if (event.button !== 0) return;
      api.pointerButton(page, ...picturePoint(event), 0);
    });
    canvas.addEventListener('pointermove', (event) => api.pointerMove(page, ...picturePoint(event), 1));
    canvas.addEventListener('pointerleave', (event) => api.pointerMove(page, ...picturePoint(event), 0));
    // Wheel away from the user: one step in; the page does not scroll under the canvas.
    canvas.addEventListener('wheel', (event) => {
      event.preventDefault();
      if (event.deltaY !== 0) api.wheel(page, event.deltaY < 0 ? 1 : -1);
    }, { passive: false });

    document.getElementById('archive').addEventListener('change', (event) => {
      openFile(event.target.files[0]);
      event.target.value = '';
    });
    document.addEventListener('dragover', (event) => {
      event.preventDefault();
      document.body.classList.add('dragging');
    });
    document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
    document.addEventListener('drop', (event) => {
      event.preventDefault();
      document.body.classList.remove('dragging');
      openFile(event.dataTransfer.files[0]);
    });

    document.getElementById('save-log').addEventListener('click', () => {
      // The log's characters are its bytes.
      const text = api.log(page);
      const bytes = Uint8Array.from(text, (c) => c.charCodeAt(0) & 0xff);
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
      link.download = 'log.txt';
      link.click();
      URL.revokeObjectURL(link.href);
    });

    try {
      const digits = await fetchBytes('hexdigits.png');
      withBytes(digits, (pointer, size) => api.putFile(page, 'hexdigits.png', pointer, size));
      openArchive('demo.DAT', await fetchBytes('demo.DAT'));
    } catch (error) {
      fail(`The demo archive could not be loaded (${error.message}). Choose a .DAT file.`);
    }
    window.requestAnimationFrame(onFrame);
  }

  // A page opened from the disk cannot fetch the files beside it: only the single file can.
  start().catch((error) => fail(`The viewer stopped: ${error.message}` +
    (window.location.protocol === 'file:' && !pageFiles
      ? '. Opened from the disk, this page needs a server (scripts/serve-web.sh);' +
        ' kelvarn-viewer.html, beside it, opens from the disk.'
      : '')));
})();
