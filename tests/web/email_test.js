// An e-mail turn handed from the desktop game to the browser edition and
// back. The desktop game (web_turn_tests, on the headless platform) makes a
// turn; its file, dropped on the page, starts the game as the desktop game
// starts with the file's path; the player enters a name, watches the replay,
// moves and sends; the page offers the turn file as a download with a
// mailto: link; the downloaded file then opens in the desktop game, which
// finds the page's move in it and plays on. The same file's text pasted
// opens the game too.
//   node email_test.js URL OUTPUT_DIR WEB_TURN_TESTS
'use strict';
const fs = require('fs');
const path = require('path');
const {startBrowser, openGame, check, cellCentre, desktopTurn, turnForThePage, run} = require('./web_driver');

const [url, out, webTurnTests] = [process.argv[2], process.argv[3], process.argv[4]];
const kEmailNameEntry = 17, kEmailTurn = 15, kEmailMoveSent = 16, kPracticeGame = 4;
const kPractice = [370, 220];
const kSendPicture = [470, 140];
const kMove = [1, 10];  // column, row: every cell of the bottom row starts a whole column
const kName = 'Page Player';
const kChat = 'From the page';

run(async () => {
  fs.mkdirSync(out, {recursive: true});
  const {turns, downloads, bytes} = turnForThePage(webTurnTests, out);

  const browser = await startBrowser(path.join(out, 'profile'));
  const game = await openGame(browser, url, out);
  const page = game.page;
  const address = () => page.evaluate(() => location.search);
  // The file's text as a webmail user would paste it (a mail program may
  // change its line ends and drop the final NUL).
  const turnText = bytes.toString('latin1').replace(/\r\n/g, '\n');
  try {
    await game.settle();
    // In a Practice game a stray paste (a link) is left alone, and a turn
    // pasted asks first: No goes on with the game.
    await game.click(...kPractice);
    await game.waitState(kPracticeGame);
    const practice = await game.settle();
    await game.paste('https://example.org/some/page');
    check((await game.settle()).same(practice) && (await game.state()) === kPracticeGame &&
              !(await page.$('dialog')),
          'a stray paste leaves the Practice game as it was');
    await game.paste(turnText);
    check((await game.messageText()).includes('The game you are playing ends'),
          'a turn pasted in a Practice game asks before it opens');
    await game.answer(0);
    check((await game.settle()).same(practice) && (await game.state()) === kPracticeGame,
          'No keeps the Practice game');
    check(!(await address()).includes('open=turn'), 'and the address opens no turn');
    await game.toMainMenu();

    // A damaged file, dropped: the box names the player's own file, and a
    // reload does not open it again.
    const damaged = Buffer.from(bytes);
    damaged[200] ^= 1;
    await game.dropFile(damaged, 'my turn.vtl');
    const refusal = await game.messageText();
    check(refusal.includes('\nmy turn.vtl\n') && refusal.includes('damaged') && !refusal.includes('/data/'),
          'the refusal names the file as the player knows it: ' + JSON.stringify(refusal));
    check(!(await address()).includes('open=turn'), 'the address does not keep ?open=turn');
    await game.answer();
    await game.waitState(0);
    await game.reload();
    await game.waitState(0);
    check(!(await page.$('dialog')), 'a reload after the refusal opens nothing');

    // A 50 MB file: refused by its size, before anything is stored.
    await page.evaluate(() => {
      const dt = new DataTransfer();
      dt.items.add(new File([new Uint8Array(50 << 20)], 'big.vtl'));
      document.dispatchEvent(new DragEvent('drop', {dataTransfer: dt, bubbles: true, cancelable: true}));
    });
    const tooBig = await game.messageText();
    check(tooBig.includes('big.vtl') && tooBig.includes('at most 1 MB'), 'a 50 MB file is refused: ' + tooBig);
    check(await page.evaluate(() => !FS.analyzePath('/data/inbox/big.vtl').exists), 'and not stored');
    await game.answer();

    // The turn pasted on the main menu: the game opens.
    const pasted = page.waitForNavigation({waitUntil: 'load'});
    await game.paste(turnText);
    await pasted;
    await game.load();
    await game.waitState(kEmailNameEntry);
    check(true, 'the pasted text opens the e-mail game at the name entry');

    // The file dropped on the page: it takes the place of the pasted one.
    await game.dropFile(bytes);
    check((await game.readFile('/data/inbox/turn.vtl')) === bytes.toString('latin1'),
          'the dropped file reaches the data folder byte for byte');
    check((await game.page.evaluate(() => FS.readdir('/data/inbox').join())) === '.,..,turn.vtl',
          'in place of the pasted one');
    check((await game.page.evaluate(() => Module.arguments || [])).includes('turn.vtl'),
          'the game starts with the file\'s name (in its folder)');
    check((await address()).includes('open=turn'), 'the open turn is in the address (a reload opens it)');
    await game.waitState(kEmailNameEntry);
    await game.shot('name-entry');

    // The name, typed as a touch-only player types it (into the page's field,
    // focused when the entry opens; no key events: the desktop game finds it
    // in the file), then the replay: the desktop player's chat comes in a
    // message box before his move.
    await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'entry');
    await page.keyboard.sendCharacter(kName);
    await game.key('Enter');
    let chats = 0;
    for (;;) {
      await game.page.waitForFunction(
          (s) => document.querySelector('#vortle-message[open]') ||
                 (Module._vortle_screen_state() === s && Module.vortleIdle()),
          {polling: 'raf'}, kEmailTurn);
      const box = await game.page.$('#vortle-message[open]');
      if (!box) break;
      if (await box.evaluate(d => d.textContent.includes('From the desktop'))) ++chats;
      await game.page.click('#vortle-message button');
      await game.page.waitForFunction(() => !document.querySelector('#vortle-message'));
    }
    check(chats === 1, 'the replay shows the desktop player\'s chat');
    await game.shot('turn');

    // The move, the chat and the hand-over.
    const cdp = await game.page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior',
                   {behavior: 'allow', downloadPath: downloads, eventsEnabled: true});
    const downloaded = new Promise((resolve, reject) => {
      cdp.on('Browser.downloadProgress', e => {
        if (e.state === 'completed') resolve();
        if (e.state === 'canceled') reject(new Error('the download was cancelled'));
      });
    });
    await game.click(...cellCentre(...kMove));
    await game.settle();
    await game.click(...kSendPicture);
    await game.waitDialog('#vortle-chat');
    await game.page.keyboard.type(kChat);
    await game.page.keyboard.press('Enter');
    await game.waitDialog('#vortle-mail');
    await downloaded;
    const mail = await game.page.evaluate(() => Module.lastMail);
    check(mail.to === 'player1@example.org', 'the mail goes to the next player: ' + mail.to);
    check(mail.mailto.startsWith('mailto:player1%40example.org?subject='), 'a mailto: link for it');
    check(mail.body.includes('Please attach the file turn.vtl'), 'the body asks to attach the file');
    await game.page.screenshot({path: path.join(out, 'mail-dialog.png')});
    // "Copy" puts the file's text on the clipboard, without the NUL that closes the file.
    await game.page.click('#vortle-mail .copy');
    await game.page.waitForFunction(() => Module.copied !== undefined);
    const turnFile = fs.readFileSync(path.join(downloads, 'turn.vtl'), 'latin1');
    const copied = await game.page.evaluate(() => Module.copied);
    check(turnFile.endsWith('\0') && copied === turnFile.slice(0, -1),
          'Copy gives the file\'s text without its final NUL');
    await game.page.click('#vortle-mail .done');
    await game.waitDialog('#vortle-message');
    check(await game.page.$eval('#vortle-message', d => d.textContent.includes('successfully completed your move')),
          'the move is reported as sent');
    await game.page.click('#vortle-message button');
    await game.waitState(kEmailMoveSent);
    check(!(await address()).includes('open=turn'), 'the turn sent, the address opens it no more');
    check(game.errors.length === 0, 'no error on the console: ' + game.errors.join(' | '));
  } catch (e) {
    // What the page showed when it failed.
    await game.page.screenshot({path: path.join(out, 'failed.png')}).catch(() => {});
    const open = await game.page.evaluate(
        () => [...document.querySelectorAll('dialog')].map(d => d.id + ': ' + d.textContent)).catch(() => []);
    console.error('dialogs: ' + JSON.stringify(open) + '; console: ' + game.errors.join(' | '));
    throw e;
  } finally {
    await browser.close();
  }

  // The downloaded file in the desktop game.
  fs.writeFileSync(path.join(downloads, 'move.txt'), kMove.join(' '));
  fs.writeFileSync(path.join(downloads, 'name.txt'), kName);
  fs.writeFileSync(path.join(downloads, 'chat.txt'), kChat);
  desktopTurn(webTurnTests, 'DesktopOpensTheTurnFromThePage', turns);
  console.log('PASS');
});
