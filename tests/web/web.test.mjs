// The browser build in Debian's headless Chromium on a phone-sized touch viewport, against the
// native runner: the same pictures byte for byte, a fight played by touch and kept across a
// reload, a second tab that waits for the first, an edited save punished, a start without a
// network, and a storage that refuses.
// Needs build-web/site (script/web --build-only) and build/quorvel (script/build).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  differingPixels, kKeyPrefix, kPhone, kUtc, launchBrowser, openGame, runnerCommands, runnerStore,
  runRunner, scratch, seedStorage, startServer, storedText,
} from './harness.mjs';

let server;
let browser;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

// A context of its own for each test: its own localStorage. Service workers are kept out where
// the test routes the clock check's requests itself.
function phone(options = {}) {
  return browser.newContext({ ...kPhone, serviceWorkers: 'block', ...options });
}

// Plays `steps` on the page and in the runner on the same save; returns each named shot's
// differing pixels, and the runner's output.
async function playBoth(game, steps, save, utc, { seed = 1, extra = [] } = {}) {
  const files = scratch();
  try {
    const pictures = {};
    for (const [kind, name] of steps) if (kind === 'shot') pictures[name] = files.file(`${name}.png`);
    const output = runRunner(save, utc, [...runnerCommands(steps, pictures, files.file('scratch.png')), ...extra],
      { seed });
    const shots = await game.play(steps);
    const differ = {};
    for (const name of Object.keys(pictures)) differ[name] = differingPixels(pictures[name], shots[name]);
    return { differ, output };
  } finally {
    files.remove();
  }
}

// Each scene's first frame: the main screen as the page opens, the axe list and a fight as they
// open over it.
test('the first frames of the main screen, the axe list and a fight are the runner\'s pictures', async () => {
  const files = scratch();
  const context = await phone();
  try {
    const game = await openGame(context, server.url);
    const { differ } = await playBoth(game, [
      ['shot', 'main'],
      ['tap', 'ClickToShowAxeView'],
      ['shot', 'axes'],
      ['tap', 'AxeView/panel/ClickCloseBtn'],
      ['frames', 30],
      ['tap', 'ClickToShowFightView'],
      ['shot', 'fight'],
    ], files.file('save.db'), kUtc);
    assert.deepEqual(differ, { main: 0, axes: 0, fight: 0 });
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
    files.remove();
  }
});

// Stage 1 with the first axe at level 20, won in two swings held as the runner's bot holds them.
const kWinStageOne = [
  ['tap', 'ClickToShowFightView'],
  ['down', 'Fight/TouchScreen'],
  ['frames', 91],
  ['up', 'Fight/TouchScreen'],
  ['frames', 84],
  ['down', 'Fight/TouchScreen'],
  ['frames', 109],
  ['up', 'Fight/TouchScreen'],
  ['frames', 126],
  ['shot', 'won'],
  ['tap', 'ClickWinNormalBtn'],
  ['frames', 90],
  ['shot', 'claimed'],
];

test('a fight played by touch is won, its reward claimed, and all of it is there after a reload', async () => {
  const files = scratch();
  const save = files.file('save.db');
  const context = await phone();
  try {
    runRunner(save, kUtc - 60, ['set axeLevel[0] 20']);
    await seedStorage(context, server.url, runnerStore(save, kUtc - 60));
    const game = await openGame(context, server.url, { seed: 3 });
    const { differ, output } = await playBoth(game, kWinStageOne, save, kUtc, { seed: 3, extra: ['store'] });
    assert.deepEqual(differ, { won: 0, claimed: 0 });
    // What the page saved is what the runner saved, key for key.
    const runnerSave = JSON.parse(output.trim().split('\n').pop());
    const pageSave = await game.storage();
    assert.deepEqual(Object.keys(pageSave).sort(), Object.keys(runnerSave).sort());
    for (const [key, value] of Object.entries(runnerSave)) assert.equal(pageSave[key], storedText(value), key);

    // The page is left and opened again a minute later: the same game as the runner's restart.
    await game.page.close();
    const state = JSON.parse(runRunner(save, kUtc + 60, ['state']).trim());
    assert.equal(state.nowStage, 2);
    assert.ok(state.coinNum > 0);
    assert.equal(state.axeLevel[0], 20);
    const again = await openGame(context, server.url, { utc: kUtc + 60, seed: 3 });
    const reloaded = await playBoth(again, [
      ['shot', 'main'],
      ['tap', 'ClickToShowAxeView'],
      ['shot', 'axes'],
    ], save, kUtc + 60, { seed: 3 });
    assert.deepEqual(reloaded.differ, { main: 0, axes: 0 });
    assert.deepEqual([...game.errors, ...again.errors], []);
  } finally {
    await context.close();
    files.remove();
  }
});

test('a second tab of the game waits, saying so, and plays on once the first one is closed', async () => {
  const files = scratch();
  const save = files.file('save.db');
  const context = await phone();
  const upgrade = [['tap', 'ClickToShowAxeView'], ['tap', 'ClickToOpenAxePropertyView0/ClickUpgradeBtn'],
    ['frames', 10]];
  try {
    runRunner(save, kUtc - 60, ['set coinNum 1000']);
    await seedStorage(context, server.url, runnerStore(save, kUtc - 60));
    const first = await openGame(context, server.url);
    await first.play(upgrade);

    const second = await openGame(context, server.url, { started: false });
    const line = second.page.locator('#other-tab');
    await line.waitFor({ state: 'visible' });
    assert.equal((await line.innerText()).split('\n').length, 1);
    assert.equal(await second.page.evaluate(() => window.quorvel.firstFrameMs), null, 'not started');
    await second.page.waitForTimeout(300);
    assert.equal(await second.page.evaluate(() => window.quorvel.firstFrameMs), null, 'still waiting');

    await first.page.close();
    await second.page.waitForFunction(() => window.quorvel.firstFrameMs !== null);
    assert.ok(await line.isHidden());
    await second.play(upgrade);
    // Both upgrades are saved, as the runner saves them in two games one after the other.
    runRunner(save, kUtc, upgrade.map(([kind, arg]) => `${kind} ${arg}`));
    const output = runRunner(save, kUtc, [...upgrade.map(([kind, arg]) => `${kind} ${arg}`), 'store']);
    const runnerSave = JSON.parse(output.trim().split('\n').pop());
    const pageSave = await second.storage();
    assert.deepEqual(Object.keys(pageSave).sort(), Object.keys(runnerSave).sort());
    for (const [key, value] of Object.entries(runnerSave)) assert.equal(pageSave[key], storedText(value), key);
    assert.deepEqual([...first.errors, ...second.errors], []);
  } finally {
    await context.close();
    files.remove();
  }
});

test('a value edited in localStorage is caught and punished as on the desktop', async () => {
  const files = scratch();
  const save = files.file('save.db');
  const context = await phone();
  try {
    runRunner(save, kUtc - 60, ['set coinNum 2000']);
    // The runner's outside edit names the scrambled key; the page's save is edited the same way.
    const [honest, edited] = runRunner(save, kUtc - 60, ['store', 'tamper coinNum 99999', 'store'])
      .trim().split('\n').map((line) => JSON.parse(line));
    await seedStorage(context, server.url, honest);
    const changed = Object.keys(edited).filter((key) => edited[key] !== honest[key]);
    assert.equal(changed.length, 1);
    const setup = await context.newPage();
    await setup.goto(`${server.url}download.txt`);
    await setup.evaluate(([key, text]) => localStorage.setItem(key, text),
      [kKeyPrefix + changed[0], storedText(edited[changed[0]])]);
    await setup.close();

    const game = await openGame(context, server.url);
    const { differ, output } = await playBoth(game, [['shot', 'punished']], save, kUtc,
      { extra: ['text tipsText', 'text coinNumText'] });
    assert.deepEqual(differ, { punished: 0 });
    // Punished, and the coins repaired: the edit's 99,999 are not what the page shows.
    const [tips, coins] = output.trim().split('\n');
    assert.equal(tips, '还需点击100次');
    assert.notEqual(coins, '99.99K');
    assert.ok(await game.locate('CheatPunish/panel/ClickBtn'));
  } finally {
    await context.close();
    files.remove();
  }
});

test('without a network the game starts from its kept files, plays, and the clock check retries', async () => {
  const context = await browser.newContext(kPhone);
  try {
    // The first visit keeps the files.
    const first = await context.newPage();
    await first.goto(server.url);
    await first.evaluate(() => navigator.serviceWorker.ready);
    await first.close();

    await context.setOffline(true);
    const attempts = [];
    context.on('requestfailed', (request) => {
      if (request.method() === 'HEAD') attempts.push(request.failure().errorText);
    });
    const game = await context.newPage();
    await game.goto(`${server.url}?utc=${kUtc}&tz=480&seed=1`);
    await game.waitForFunction(() => window.quorvel && window.quorvel.firstFrameMs !== null);
    const locate = (p) => game.evaluate((q) => window.quorvel.locate(q), p);
    const frames = (n) => game.evaluate((m) => window.quorvel.frames(m), n);
    const settle = async (count) => {
      await game.waitForTimeout(100);  // the failure reaches the page between frames
      await frames(1);
      assert.equal(attempts.length, count);
    };

    await settle(1);
    const fight = await locate('ClickToShowFightView');
    await game.touchscreen.tap(fight.x, fight.y);
    await frames(30);
    assert.ok(await locate('Fight/TouchScreen'), 'a fight opens');
    // The first retry after 10 s, the next 20 s later: no request in every frame.
    await frames(9 * 60);
    await settle(1);
    await frames(60);
    await settle(2);
    await frames(19 * 60);
    await settle(2);

    // Back online, the next retry gets its answer.
    await context.setOffline(false);
    const answered = game.waitForResponse((response) => response.request().method() === 'HEAD');
    await frames(2 * 60);
    assert.equal((await answered).status(), 200);
    assert.ok(await locate('Fight/TouchScreen'), 'still fighting, not punished');
  } finally {
    await context.close();
  }
});

test('a storage that refuses is said in one line, keeps what was saved, and catches up', async () => {
  const files = scratch();
  const save = files.file('save.db');
  const context = await phone();
  try {
    runRunner(save, kUtc - 60, ['set nowStage 11', 'set coinNum 1000']);
    await seedStorage(context, server.url, runnerStore(save, kUtc - 60));
    // localStorage as a full one behaves while the page sets window.storageFull.
    await context.addInitScript(() => {
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (window.storageFull) throw new DOMException('the quota is used up', 'QuotaExceededError');
        return setItem.call(this, key, value);
      };
    });
    const game = await openGame(context, server.url);
    const line = game.page.locator('#save-refused');
    await game.play([['tap', 'ClickToShowAxeView']]);
    const saved = await game.storage();

    await game.page.evaluate(() => { window.storageFull = true; });
    await game.play([['tap', 'ClickToOpenAxePropertyView0/ClickUpgradeBtn'], ['frames', 10]]);
    assert.ok(await line.isVisible());
    assert.equal((await line.innerText()).split('\n').length, 1);
    assert.deepEqual(await game.storage(), saved, 'nothing saved is lost');

    await game.page.evaluate(() => { window.storageFull = false; });
    await game.play([['tap', 'ClickToOpenAxePropertyView0/ClickUpgradeBtn'], ['frames', 10]]);
    assert.ok(await line.isHidden());
    // Both presses are saved, as the runner saves the same presses.
    const output = runRunner(save, kUtc, ['tap ClickToShowAxeView',
      'tap ClickToOpenAxePropertyView0/ClickUpgradeBtn', 'frames 10',
      'tap ClickToOpenAxePropertyView0/ClickUpgradeBtn', 'frames 10', 'store']);
    const runnerSave = JSON.parse(output.trim().split('\n').pop());
    const pageSave = await game.storage();
    assert.deepEqual(Object.keys(pageSave).sort(), Object.keys(runnerSave).sort());
    for (const [key, value] of Object.entries(runnerSave)) assert.equal(pageSave[key], storedText(value), key);
  } finally {
    await context.close();
    files.remove();
  }
});
