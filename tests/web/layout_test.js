// The page on screens of every shape: a phone held upright (the game shrunk
// to fit, every menu item and board column in sight and answering taps),
// held sideways, a screen too narrow for it (the page asks to turn the
// phone), a window shorter than the page's lines and the game (nothing lies
// over the game, the board's top row answers), a touch-only player typing in
// the page's text field, the cursor magnified as the game is, and the game
// after Quit. Every wait is for something the test needs, never a fixed time.
//   node layout_test.js URL OUTPUT_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const {startBrowser, openGame, check, cellCentre, cellRect, readBoard, emptyCells, run} =
    require('./web_driver');

const [url, out] = [process.argv[2], process.argv[3]];
const kMainMenu = 0, kVersusGame = 2, kPracticeGame = 4, kEmailSetup = 6, kVersusSetup = 9;
// Main menu items (client points).
const kMenu = {level: [49, 120], versus: [146, 167], practice: [370, 220], email: [68, 258],
               quit: [558, 104]};
const kVersusStart = [152, 325];
// The e-mail set-up screen: the first seat's label (a click there starts its
// address) and the address itself.
const kFirstAddressLabel = [100, 170];
const kFirstAddress = [220, 155, 345, 30];
// A phone as a browser sees it: 390 x 844 CSS pixels at three device pixels each.
const phone = (width, height) =>
    ({width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true});

run(async () => {
  fs.mkdirSync(out, {recursive: true});
  const browser = await startBrowser(path.join(out, 'profile'));
  let game = await openGame(browser, url, out, phone(390, 844));
  let page = game.page;
  const canvasBox = async () => (await page.$('#canvas')).boundingBox();
  try {
    await game.waitFrame(f => !f.uniform(), 'the title picture');
    await game.waitState(kMainMenu);
    await game.settle();
    await game.shot('phone-upright-menu');

    // Held upright: the game is shrunk to the phone's width, all of it in sight.
    let box = await canvasBox();
    check(box.x >= 0 && box.x + box.width <= 390 && box.y >= 0 && box.y + box.height <= 844,
          `upright, the game lies inside the screen (${JSON.stringify(box)})`);
    check(box.width < 600 && box.width >= 300, `the game is shrunk to fit, ${box.width} px wide`);
    check((await game.covered()) === 0, 'nothing lies over the game upright');
    for (const [item, at] of Object.entries(kMenu)) {
      const [x, y] = await game.pageAt(...at);
      check(x > 0 && x < 390 && y > 0 && y < 844, `the menu item ${item} is on the screen`);
    }
    await game.tap(...kMenu.practice);
    await game.waitState(kPracticeGame);
    const dealt = await game.settle();
    // A group in the three leftmost columns, lit by a tap and taken by another.
    const board = readBoard(dealt);
    await tapAway(game, board, dealt, [1, 2, 3], 'upright');

    // Held sideways: it fits again, and taps play.
    await page.setViewport(phone(844, 390));
    await page.waitForFunction(() => Module.canvasScale > 0 &&
                                   document.getElementById('canvas').getBoundingClientRect().height <= 390);
    box = await canvasBox();
    check(box.x >= 0 && box.x + box.width <= 844 && box.y >= 0 && box.y + box.height <= 390,
          `sideways, the game lies inside the screen (${JSON.stringify(box)})`);
    check((await game.covered()) === 0, 'nothing lies over the game sideways');
    const sideways = await game.settle();
    await game.shot('phone-sideways');
    await tapAway(game, readBoard(sideways, board.pieces), sideways, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10],
                  'sideways');

    // Too narrow to be read (a folded phone): the page asks to turn it, and
    // the game is there again, as it was, once it fits.
    const before = await game.settle();
    await page.setViewport(phone(280, 653));
    await page.waitForFunction(() => getComputedStyle(document.getElementById('rotate')).display !== 'none');
    check(await page.$eval('#rotate', e => e.getBoundingClientRect().width > 0 && /Turn your phone/.test(e.textContent)),
          'on a screen 280 pixels wide the page asks to turn the phone');
    check(await page.$eval('#canvas', c => c.getBoundingClientRect().width === 0), 'and shows no game too small to play');
    await page.setViewport(phone(390, 844));
    await page.waitForFunction(() => document.getElementById('canvas').getBoundingClientRect().width > 0);
    check((await game.settle()).same(before), 'turned back, the game is as it was');

    // A touch-only player types: the e-mail set-up's address goes into the
    // page's own text field, focused when the entry opens.
    await game.key('Escape');
    await game.waitState(kMainMenu);
    await game.tap(...kMenu.email);
    await game.waitState(kEmailSetup);
    const setup = await game.settle();
    check(await page.$eval('#typing', e => e.hidden), 'no text field before the entry opens');
    await game.tap(...kFirstAddressLabel);
    await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'entry');
    await game.settle();
    check(await page.$eval('#entry', e => e.getBoundingClientRect().width > 0), 'the entry opens a text field in sight');
    check((await game.covered()) === 0, 'the text field does not lie over the game');
    // As an on-screen keyboard types: text inserted, no key events.
    await page.keyboard.sendCharacter('zoe@example.orgg');
    await page.waitForFunction(() => Module.vortleIdle());
    await page.evaluate(() => document.execCommand('delete'));  // the keyboard's Backspace
    const typed = await game.settle();
    check(!typed.crop(...kFirstAddress).same(setup.crop(...kFirstAddress)), 'the text typed there shows in the game');
    check((await page.$eval('#entry', e => e.value)) === 'zoe@example.org', 'the field shows the game\'s text');
    await game.shot('phone-typed');
    await game.key('Escape');
    await game.waitState(kMainMenu);
    await page.waitForFunction(() => document.getElementById('typing').hidden &&
                                   document.activeElement !== document.getElementById('entry'));
    check(true, 'the field goes when the entry ends');

    const errors = game.errors;
    await page.close();

    // A short window on a desktop: the page's lines take their own room, and
    // the board's top row answers clicks.
    game = await openGame(browser, url, out, {width: 600, height: 350});
    page = game.page;
    await game.waitFrame(f => !f.uniform(), 'the title picture');
    await game.waitState(kMainMenu);
    await game.settle();
    check((await game.covered()) === 0, 'in a 600 x 350 window nothing lies over the game');
    await game.click(...kMenu.practice);
    await game.waitState(kPracticeGame);
    const short = await game.settle();
    const [tc, tr] = pickInRow(readBoard(short), 1);
    await game.click(...cellCentre(tc, tr));
    const lit = await game.settle();
    check((await game.state()) === kPracticeGame &&
              !lit.crop(...cellRect(tc, tr)).same(short.crop(...cellRect(tc, tr))),
          `a click on the top row lights the piece at column ${tc}`);

    // The cursor is magnified as the game is, at every size.
    await page.setViewport({width: 1300, height: 720});
    await game.key('Escape');
    await game.waitState(kMainMenu);
    await game.click(...kMenu.versus);
    await game.waitState(kVersusSetup);
    await game.click(...kVersusStart);
    await game.waitState(kVersusGame);
    for (const size of [{width: 1300, height: 720}, {width: 1300, height: 800}, {width: 700, height: 300}]) {
      await page.setViewport(size);
      // The page has fitted the game to the window (to a fraction of a pixel).
      await page.waitForFunction((w) => window.innerWidth === w && Module.canvasScale > 0 &&
          Math.abs(document.getElementById('canvas').getBoundingClientRect().width - 600 * Module.canvasScale) < 0.5,
          {}, size.width);
      await game.move(...cellCentre(5, 5));
      const [k, width] = await page.waitForFunction(async () => {
        const m = /url\("?(data:[^")]*)"?\)/.exec(document.getElementById('canvas').style.cursor);
        if (!m) return false;
        const img = new Image();
        img.src = m[1];
        await img.decode();
        return img.width === Math.round(32 * Module.canvasScale) && [Module.canvasScale, img.width];
      }).then(h => h.jsonValue());
      check(true, `in a ${size.width} x ${size.height} window the game is shown at ${k} x and its cursor is ${width} pixels wide`);
    }

    // Quit: the last picture stays, dimmed, with the page's word that the game has ended.
    await page.setViewport({width: 1300, height: 800});
    const playing = await game.settle();
    await game.key('x', {ctrl: true});
    await page.waitForFunction(() => /has ended/.test(document.getElementById('status').textContent));
    const ended = await game.frame();
    check(brightness(ended) < brightness(playing) / 2, 'after Quit the game\'s picture is dimmed');
    await game.shot('after-quit');
    check(errors.concat(game.errors).length === 0,
          'no error on the console: ' + errors.concat(game.errors).join(' | '));
    console.log('PASS');
  } catch (e) {
    await page.screenshot({path: path.join(out, 'failed.png')}).catch(() => {});
    throw e;
  } finally {
    await browser.close();
  }
});

// A cell of a group of two or more in the given row, else the first cell of the row.
function pickInRow(board, row) {
  for (let c = 1; c <= 10; ++c) {
    const kind = board.cells[c][row];
    if (kind && ((c < 10 && board.cells[c + 1][row] === kind) || board.cells[c][row + 1] === kind))
      return [c, row];
  }
  return [1, row];
}

// Taps a group of two or more with a piece in the given columns (lit), then
// taps it again (taken), and checks both.
async function tapAway(game, board, frame, columns, how) {
  let cell = null;
  for (const c of columns)
    for (let r = 10; r >= 1 && !cell; --r) {
      const kind = board.cells[c][r];
      if (!kind) continue;
      const next = [[c + 1, r], [c - 1, r], [c, r + 1], [c, r - 1]];
      if (next.some(([a, b]) => a >= 1 && a <= 10 && b >= 1 && b <= 10 && board.cells[a][b] === kind))
        cell = [c, r];
    }
  check(cell !== null, `a group to play ${how}`);
  await game.tap(...cellCentre(...cell));
  const lit = await game.settle();
  check(!lit.crop(...cellRect(...cell)).same(frame.crop(...cellRect(...cell))),
        `${how}, a tap at column ${cell[0]}, row ${cell[1]} lights its group`);
  const [x, y] = cellCentre(...cell);
  await game.tap(x + 6, y + 6);
  const taken = await game.settle();
  check(emptyCells(taken) > emptyCells(lit), `${how}, a second tap takes the group`);
}


// The mean of every channel of every pixel.
function brightness(frame) {
  let sum = 0;
  for (let i = 0; i < frame.data.length; i += 4) sum += frame.data[i] + frame.data[i + 1] + frame.data[i + 2];
  return sum / (frame.data.length / 4 * 3);
}
