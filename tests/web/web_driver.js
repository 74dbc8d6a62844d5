// Drives the browser edition in Debian's headless Chromium (puppeteer-core):
// the canvas as pictures, clicks and keys in client points, and waits for the
// game's own states (a new frame, the loop waiting for input, a file in the
// data folder), never for a fixed time.
'use strict';
const fs = require('fs');
const path = require('path');
const {execFileSync} = require('child_process');
const puppeteer = require('puppeteer-core');

const kWidth = 600, kHeight = 350, kBorder = 1;
// How long any wait of the page may take before the test fails: on two cores busy with the other
// tests (the sanitizer build's, the Windows edition's under Wine) one step of a page can take
// many seconds. A wait ends as soon as what it waits for is there.
const kPatience = 60000;
// The screen states of a Practice game and of the demo (ScreenState::PracticeGame, ::Demo).
const kPracticeGame = 4, kDemo = 13;
// A Practice board that the largest group first (the first such group by columns, each from the
// top) clears in 16 moves, none of them a single: its score, doubled, is 7854.
const kQuickBoard = {number: 100235, moves: 16};

function check(ok, what) {
  if (!ok) throw new Error('check failed: ' + what);
  console.log('ok: ' + what);
}

// One picture of the client area: RGBA bytes, row after row.
class Frame {
  constructor(data, w, h) { this.data = data; this.w = w; this.h = h; }
  crop(x, y, w, h) {
    const out = Buffer.alloc(w * h * 4);
    for (let r = 0; r < h; ++r)
      this.data.copy(out, r * w * 4, ((y + r) * this.w + x) * 4, ((y + r) * this.w + x + w) * 4);
    return new Frame(out, w, h);
  }
  same(other) { return this.w === other.w && this.h === other.h && this.data.equals(other.data); }
  key() { return require('crypto').createHash('sha1').update(this.data).digest('hex'); }
  uniform() {
    for (let i = 4; i < this.data.length; i += 4)
      if (this.data.readUInt32LE(i) !== this.data.readUInt32LE(0)) return false;
    return true;
  }
  pixel(x, y) {
    const i = (y * this.w + x) * 4;
    return [this.data[i], this.data[i + 1], this.data[i + 2]];
  }
}

// One half of an e-mail turn in the desktop game (a test of web_turn_tests,
// on the headless platform), its files in the folder turns.
function desktopTurn(webTurnTests, test, turns) {
  const log = execFileSync(webTurnTests, ['--gtest_filter=WebTurnTest.' + test],
                           {env: {...process.env, VORTLE_WEB_TURNS: turns}, encoding: 'utf8'});
  check(/\[  PASSED  \] 1 test/.test(log) && !/SKIPPED/.test(log), 'the desktop game: ' + test);
}

// The desktop game's turn for the page (DesktopMakesATurnForThePage) in OUT/turns, and the
// folder for the page's downloads, OUT/turns/page.
function turnForThePage(webTurnTests, out) {
  const turns = path.join(out, 'turns'), downloads = path.join(turns, 'page');
  fs.mkdirSync(downloads, {recursive: true});
  desktopTurn(webTurnTests, 'DesktopMakesATurnForThePage', turns);
  return {turns, downloads, bytes: fs.readFileSync(path.join(turns, 'desktop-turn.vtl'))};
}

async function startBrowser(profile) {
  return puppeteer.launch({
    executablePath: process.env.VORTLE_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    // As root Chromium needs --no-sandbox; there is no GPU in a test machine.
    args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=no-user-gesture-required'],
  });
}

// A page in a window of its own, which stays shown beside the browser's other
// windows (a tab behind another is hidden, and its frames wait).
let windows = 0;
async function newWindow(browser) {
  const mark = 'about:blank#window-' + ++windows;
  const session = await browser.target().createCDPSession();
  await session.send('Target.createTarget', {url: mark, newWindow: true});
  const target = await browser.waitForTarget(t => t.url() === mark, {timeout: kPatience});
  await session.detach();
  return target.page();
}

// viewport: puppeteer's (a phone: isMobile, hasTouch, deviceScaleFactor); window: the page in a
// window of its own.
async function openGame(browser, url, out, viewport = {width: 1280, height: 800}, {window = false} = {}) {
  const page = window ? await newWindow(browser) : await browser.newPage();
  page.setDefaultTimeout(kPatience);
  await page.setViewport(viewport);
  const game = {
    page, errors: [], idle: false,
    async load() {
      await page.waitForFunction(() => window.Module && Module.firstPresentMs);
    },
    async frame() {
      const b64 = await page.evaluate((w, h, b) => {
        const d = document.getElementById('canvas').getContext('2d').getImageData(b, b, w, h).data;
        let s = '';
        for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
        return btoa(s);
      }, kWidth - 2 * kBorder, kHeight - 2 * kBorder, kBorder);
      return new Frame(Buffer.from(b64, 'base64'), kWidth - 2 * kBorder, kHeight - 2 * kBorder);
    },
    // Waits for a frame the predicate accepts; looks again at each new frame.
    async waitFrame(accept, what, timeout = kPatience) {
      const end = Date.now() + timeout;
      for (;;) {
        const presents = await page.evaluate(() => Module.presents || 0);
        game.idle = await page.evaluate(() => !!(Module.vortleIdle && Module.vortleIdle()));
        const f = await game.frame();
        if (accept(f)) return f;
        if (Date.now() > end) throw new Error('timed out waiting for ' + what);
        await page.waitForFunction(
            (n) => (Module.presents || 0) !== n || (Module.vortleIdle && Module.vortleIdle()),
            {timeout: Math.max(1, end - Date.now()), polling: 'raf'}, presents)
          .catch(() => {});
        if (game.idle && (await page.evaluate(() => Module.presents || 0)) === presents) {
          // Idle and nothing new drawn: the next change needs a timer or input.
          await page.waitForFunction((n) => (Module.presents || 0) !== n,
                                     {timeout: Math.max(1, end - Date.now()), polling: 'raf'}, presents)
            .catch(() => {});
        }
      }
    },
    // Waits until the game's loop waits for input, and returns what it shows.
    async settle(timeout = kPatience) {
      await page.waitForFunction(() => Module.vortleIdle && Module.vortleIdle(),
                                 {timeout, polling: 'raf'});
      game.idle = true;
      return game.frame();
    },
    async click(x, y, button = 'left') {
      const box = await (await page.$('#canvas')).boundingBox();
      const k = box.width / kWidth;
      await page.mouse.click(box.x + (x + kBorder + 0.5) * k, box.y + (y + kBorder + 0.5) * k, {button});
    },
    // A tap of a finger on a touch screen (the page emulates one).
    async tap(x, y) {
      const box = await (await page.$('#canvas')).boundingBox();
      const k = box.width / kWidth;
      await page.touchscreen.tap(box.x + (x + kBorder + 0.5) * k, box.y + (y + kBorder + 0.5) * k);
    },
    // Where client point (x, y) is on the page, in CSS pixels.
    async pageAt(x, y) {
      const box = await (await page.$('#canvas')).boundingBox();
      const k = box.width / kWidth;
      return [box.x + (x + kBorder + 0.5) * k, box.y + (y + kBorder + 0.5) * k];
    },
    // How many points of a grid over the canvas show something else on top
    // of it (or lie outside the window).
    async covered() {
      return page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const r = canvas.getBoundingClientRect();
        let bad = 0;
        for (let i = 0; i <= 20; ++i)
          for (let j = 0; j <= 20; ++j) {
            const x = r.left + Math.min(r.width - 1, r.width * i / 20);
            const y = r.top + Math.min(r.height - 1, r.height * j / 20);
            if (document.elementFromPoint(x, y) !== canvas) ++bad;
          }
        return bad;
      });
    },
    async move(x, y) {
      const box = await (await page.$('#canvas')).boundingBox();
      const k = box.width / kWidth;
      await page.mouse.move(box.x + (x + kBorder + 0.5) * k, box.y + (y + kBorder + 0.5) * k);
    },
    async key(name, {ctrl = false} = {}) {
      if (ctrl) await page.keyboard.down('Control');
      await page.keyboard.press(name);
      if (ctrl) await page.keyboard.up('Control');
    },
    async type(text) {
      for (const ch of text) await page.keyboard.press(ch);
    },
    state() { return page.evaluate(() => Module._vortle_screen_state()); },
    async waitState(state, timeout = kPatience) {
      // (A predicate that throws would end puppeteer's polling without a word: the loop's
      // idle test is there only once the game has waited for the first time.)
      // The main menu left alone for 30 seconds starts the demo, which a test waiting for the
      // menu on a busy machine may find instead: Escape ends it, as a player would.
      const end = Date.now() + timeout;
      for (;;) {
        const found = await page.waitForFunction(
            (s, demo) => {
              const now = Module._vortle_screen_state();
              return (now === s || (s === 0 && now === demo)) && Module.vortleIdle &&
                     Module.vortleIdle() && {now};
            },
            {timeout: Math.max(1, end - Date.now()), polling: 'raf'}, state, kDemo);
        if ((await found.jsonValue()).now === state) return;
        await page.keyboard.press('Escape');
      }
    },
    async toMainMenu() {
      for (let i = 0; i < 4 && (await game.state()) !== 0; ++i) {
        await game.key('Escape');
        await game.settle();
      }
      check((await game.state()) === 0, 'back on the main menu');
    },
    async waitDialog(selector) {
      await page.waitForSelector(selector + '[open]');
    },
    async waitFile(file) {
      await page.waitForFunction((f) => FS.analyzePath(f).exists, {}, file);
    },
    async readFile(file) {
      return page.evaluate((f) => {
        const d = FS.readFile(f);
        let s = '';
        for (let i = 0; i < d.length; ++i) s += String.fromCharCode(d[i]);
        return s;
      }, file);
    },
    // Waits until every write has reached the browser's storage.
    async flushed() {
      await page.waitForFunction(() => Module.vortleFlushed());
    },
    async reload() {
      await page.reload({waitUntil: 'load'});
      await game.load();
    },
    // A file dropped on the page, as from a file manager: the page starts
    // the game again with its path.
    async dropFile(bytes, name = 'turn.vtl') {
      const dropped = page.waitForNavigation({waitUntil: 'load'});
      await page.evaluate((b64, name) => {
        const bin = atob(b64);
        const data = new Uint8Array(bin.length);
        for (let i = 0; i < bin.length; ++i) data[i] = bin.charCodeAt(i);
        const dt = new DataTransfer();
        dt.items.add(new File([data], name));
        document.dispatchEvent(new DragEvent('drop', {dataTransfer: dt, bubbles: true, cancelable: true}));
      }, bytes.toString('base64'), name);
      await dropped;
      await game.load();
    },
    // Text pasted on the page, as from the clipboard.
    async paste(text) {
      await page.evaluate((text) => {
        const dt = new DataTransfer();
        dt.setData('text/plain', text);
        document.dispatchEvent(new ClipboardEvent('paste', {clipboardData: dt, bubbles: true, cancelable: true}));
      }, text);
    },
    // The text of the open message box, once there is one.
    async messageText() {
      await page.waitForSelector('#vortle-message[open]');
      return page.$eval('#vortle-message', d => d.textContent);
    },
    // Answers the open message box with its button of that value (1 OK or Yes, 0 No).
    async answer(value = 1) {
      const box = await page.$('#vortle-message[open]');
      await box.$eval(`button[value="${value}"]`, b => b.click());
      await page.waitForFunction(b => !b.isConnected, {}, box);
    },
    // Answers the game's message boxes (OK) until it waits in the given screen.
    async answerUntil(state) {
      for (;;) {
        await page.waitForFunction(
            (s) => document.querySelector('#vortle-message[open]') ||
                   (Module._vortle_screen_state() === s && Module.vortleIdle()),
            {polling: 'raf'}, state);
        if (!(await page.$('#vortle-message[open]'))) return;
        await game.answer();
      }
    },
    async shot(name) {
      if (!out) return;
      await (await page.$('#canvas')).screenshot({path: path.join(out, name + '.png')});
    },
  };
  page.on('console', m => {
    const text = m.text();
    if (m.type() === 'error' || (m.type() === 'warning' && /^vortle:/.test(text)))
      game.errors.push(text);
  });
  page.on('pageerror', e => game.errors.push('page error: ' + e.message));
  await page.goto(url, {waitUntil: 'load'});
  await game.load();
  return game;
}

// The Practice board: cell (c, r), columns and rows 1 to 10, in client points.
const kCell = 34;
const cellCentre = (c, r) => [kCell * c - 15, kCell * r - 15];

function cellRect(c, r) {
  return [kCell * c - 30, kCell * r - 30, 30, 30];
}

// The board as the player sees it: each cell's pixels, grouped by equal
// pictures. `pieces` names the piece pictures seen at the deal (when known),
// so that anything else counts as empty.
function readBoard(frame, pieces) {
  const cells = [];
  const count = new Map();
  for (let c = 1; c <= 10; ++c) {
    cells[c] = [];
    for (let r = 1; r <= 10; ++r) {
      const key = frame.crop(...cellRect(c, r)).key();
      cells[c][r] = key;
      count.set(key, (count.get(key) || 0) + 1);
    }
  }
  if (!pieces) {
    pieces = new Set([...count.entries()].sort((a, b) => b[1] - a[1]).slice(0, 4).map(e => e[0]));
  }
  let empty = 0;
  for (let c = 1; c <= 10; ++c)
    for (let r = 1; r <= 10; ++r)
      if (!pieces.has(cells[c][r])) { cells[c][r] = null; ++empty; }
  return {cells, pieces, empty, kinds: new Set([...count.keys()].filter(k => pieces.has(k))).size};
}

// How many cells of the board are empty (of one colour).
function emptyCells(frame) {
  let empty = 0;
  for (let c = 1; c <= 10; ++c)
    for (let r = 1; r <= 10; ++r)
      if (frame.crop(...cellRect(c, r)).uniform()) ++empty;
  return empty;
}

// The largest group of same pieces joined up, down, left or right.
function largestGroup(board) {
  const seen = new Set();
  let best = null;
  for (let c = 1; c <= 10; ++c) {
    for (let r = 1; r <= 10; ++r) {
      const kind = board.cells[c][r];
      if (!kind || seen.has(c * 100 + r)) continue;
      const group = [];
      const stack = [[c, r]];
      seen.add(c * 100 + r);
      while (stack.length) {
        const [a, b] = stack.pop();
        group.push([a, b]);
        for (const [da, db] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
          const [na, nb] = [a + da, b + db];
          if (na < 1 || na > 10 || nb < 1 || nb > 10 || seen.has(na * 100 + nb)) continue;
          if (board.cells[na][nb] !== kind) continue;
          seen.add(na * 100 + nb);
          stack.push([na, nb]);
        }
      }
      if (!best || group.length > best.cells.length) best = {cells: group};
    }
  }
  return best;
}

// Deals Practice board `number` by its number (Ctrl+B, the number given in the game's dialog)
// and plays it out, the largest group first, until the game leaves the board (at its end: the
// name entry of a top score, or the question whether to play again). Returns the moves made.
async function playBoardOut(game, number) {
  await game.key('b', {ctrl: true});
  await game.waitDialog('#vortle-chat');
  await game.page.$eval('#vortle-chat input', (input, n) => { input.value = n; }, String(number));
  await game.page.keyboard.press('Enter');
  await game.waitState(kPracticeGame);
  let frame = await game.settle();
  const pieces = readBoard(frame).pieces;
  let moves = 0;
  while ((await game.state()) === kPracticeGame) {
    const board = readBoard(frame, pieces);
    if (board.empty === 100) break;
    const [x, y] = cellCentre(...largestGroup(board).cells[0]);
    await game.click(x, y);
    await game.settle();
    await game.click(x + 6, y + 6);
    frame = await game.settle();
    ++moves;
  }
  return moves;
}

// Runs a test script's body: a failure prints FAIL with its stack and ends the process with 1.
function run(main) {
  main().catch(e => {
    console.error('FAIL: ' + (e && e.stack || e));
    process.exit(1);
  });
}

module.exports = {startBrowser, openGame, check, Frame, desktopTurn, turnForThePage, kCell, cellCentre, cellRect,
                  readBoard, emptyCells, largestGroup, kQuickBoard, playBoardOut, run};
