// A phone player's first minute and the battery after it, in Debian's headless Chromium on the
// phone and tablet profiles: the loading screen and its retry, the back button, any orientation
// and the memory it takes, a start from the kept files on a stalled network, one tab per save over
// plain http and a take-over from a frozen tab, the storage line clear of the game, and the idle
// main screen's cost against a page that draws nothing.
// Needs build-web/site (script/web --build-only) and build/quorvel (script/build).
import assert from 'node:assert/strict';
import { cpSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { after, before, test } from 'node:test';

import {
  kPhone, kProfiles, kSite, kStillPage, kUtc, launchBrowser, mainThreadLoad, openGame, runnerStore, runRunner,
  scratch, seedStorage, sideways, slowPhone, startDelayingProxy, startServer, storedText,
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

// The idle main screen against a page that draws nothing. Its main thread's processor time (CDP's
// ThreadTime) was measured 1.3 to 3.0 times the still page's on the shared development machine,
// its busy time (TaskDuration) 1.1 to 3.8 times, swinging with the machine's load (the page that
// drew every frame: 3.0 to 4.2 and 3.3 to 5.0 times), so the ratio is held only to a bound that
// keeps the test steady; what it holds firmly is the frames stepped: the main screen's axe grows
// and shrinks 4 s of every 10 s, drawn at 60 Hz then, and about 10 frames a second are stepped
// the rest of the time.
const kIdleRatio = 4;
const kIdleFramesPerSecond = 40;  // of the display's 60
const kRounds = 3;

const started = (page) => page.waitForFunction(() => window.quorvel && window.quorvel.firstFrameMs !== null,
  null, { timeout: 60000 });

test('the loading screen shows the download\'s progress at once on a slow phone, and gives way to the game', async () => {
  const context = await browser.newContext({ ...kProfiles['phone 390 x 844'], serviceWorkers: 'block' });
  try {
    const page = await context.newPage();
    await slowPhone(page);
    // The bar's width each time it changes, from the page's own observer.
    await page.addInitScript(() => {
      window.fills = [];
      new MutationObserver(() => {
        const fill = document.getElementById('loading-fill');
        if (fill) window.fills.push(parseFloat(fill.style.width) || 0);
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ['style'] });
    });
    await page.goto(server.url);
    await started(page);
    const timing = await page.evaluate(() => {
      const paint = performance.getEntriesByName('first-contentful-paint')[0];
      const navigation = performance.getEntriesByType('navigation')[0];
      return { paint: paint.startTime, page: navigation.responseEnd, first: window.quorvel.firstFrameMs };
    });
    // The page is drawn within 200 ms of its last byte, long before the game's first frame.
    assert.ok(timing.paint - timing.page < 200, JSON.stringify(timing));
    assert.ok(timing.first - timing.paint > 500, JSON.stringify(timing));
    const fills = await page.evaluate(() => window.fills);
    assert.ok(fills.some((f) => f > 5 && f < 95), `the bar moves: ${fills.slice(0, 20)}`);
    assert.equal(fills[fills.length - 1], 100);
    assert.ok(await page.locator('#loading').isHidden());
  } finally {
    await context.close();
  }
});

test('a reset, missing or cut-short download says so and starts the game on a retry', async () => {
  const cases = {
    'a reset connection': (route) => route.abort('connectionreset'),
    'a 404': (route) => route.fulfill({ status: 404, body: 'not found' }),
    'a file cut short': (route) => route.fulfill({ status: 200, contentType: 'application/wasm',
      body: Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 0x60]) }),
  };
  for (const [name, fail] of Object.entries(cases)) {
    const context = await browser.newContext({ ...kPhone, serviceWorkers: 'block' });
    try {
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.route('**/quorvel.wasm', fail);
      await page.goto(server.url);
      await page.locator('#retry').waitFor({ state: 'visible' });
      assert.ok(await page.locator('#loading-failed').isVisible(), name);
      assert.deepEqual(errors, [], name);
      await page.unroute('**/quorvel.wasm');
      await page.locator('#retry').click();
      await started(page);
      assert.ok(await page.locator('#retry').isHidden(), name);
    } finally {
      await context.close();
    }
  }
});

test('back closes the axe list, asks before leaving a fight, and leaves from the main screen', async () => {
  const context = await browser.newContext({ ...kPhone, serviceWorkers: 'block' });
  try {
    const game = await openGame(context, server.url);
    const { page } = game;
    const gameUrl = page.url();
    await game.play([['tap', 'ClickToShowAxeView'], ['frames', 30]]);
    assert.ok(await page.evaluate(() => window.quorvel.locate('AxeView/panel/ClickCloseBtn')));
    await page.goBack();
    await game.frames(30);
    assert.equal(await page.evaluate(() => window.quorvel.locate('AxeView/panel/ClickCloseBtn')), null);
    assert.equal(page.url(), gameUrl, 'still on the game');

    // Closed by its own button, the list gives its entry up: back would leave the page.
    await game.play([['tap', 'ClickToShowAxeView'], ['frames', 30], ['tap', 'AxeView/panel/ClickCloseBtn'],
      ['frames', 30]]);
    await page.waitForFunction(() => history.state === null);

    await game.play([['tap', 'ClickToShowFightView'], ['frames', 30]]);
    await page.goBack();
    await game.frames(10);
    assert.ok(await page.evaluate(() => window.quorvel.locate('ClickQuitSureViewOkBtn')), 'asks to leave');
    // Back answers the question as Escape does, with its cancel: the fight goes on, and back
    // never leaves the page in the middle of one.
    await page.goBack();
    await game.frames(10);
    assert.equal(page.url(), gameUrl, 'still on the game');
    assert.equal(await page.evaluate(() => window.quorvel.locate('ClickQuitSureViewOkBtn')), null,
      'the question cancelled');
    assert.ok(await page.evaluate(() => window.quorvel.locate('Fight/TouchScreen')), 'the fight goes on');
    await page.goBack();
    await game.frames(10);
    await game.play([['tap', 'ClickQuitSureViewOkBtn'], ['frames', 60]]);
    assert.ok(await page.evaluate(() => window.quorvel.locate('ClickToShowFightView')), 'the main screen');

    await page.waitForFunction(() => history.state === null);
    await page.goBack();
    assert.equal(page.url(), 'about:blank', 'back leaves from the main screen');
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

// Every view from the main screen (the axe list's first axe from the list), closed with Escape,
// and a fight: what a first minute opens.
async function openEverything(game) {
  const views = [['ClickToShowAxeView', 'ClickToOpenAxePropertyView0'], ['ClickToShowSkillView'],
    ['ClickToShowShopView'], ['ClickToShowSettingView'], ['ClickToShowAutoAddCoinView'],
    ['ClickToShowTimeFlyView'], ['ClickMoreGameBtn']];
  for (const path of views) {
    for (const view of path) {
      if (!(await game.page.evaluate((p) => window.quorvel.locate(p), view))) break;
      await game.play([['tap', view], ['frames', 30]]);
    }
    for (let i = 0; i < 3; i++) {
      await game.page.keyboard.press('Escape');
      await game.frames(20);
    }
  }
  await game.play([['tap', 'ClickToShowFightView'], ['frames', 30], ['down', 'Fight/TouchScreen'],
    ['frames', 60], ['up', 'Fight/TouchScreen'], ['frames', 200]]);
}

test('every size and orientation: the canvas covers the game area only, sideways phones show the hint, memory stays under 32 MB', async () => {
  const boxes = (page) => page.evaluate(() => {
    const rect = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const canvas = document.getElementById('game');
    return { canvas: rect('game'), pixels: canvas.width * canvas.height, width: canvas.width,
      hint: getComputedStyle(document.getElementById('turn')).display !== 'none',
      memory: window.quorvel.memoryBytes(), line: rect('save-refused') };
  });
  const figures = [];
  for (const [name, upright] of Object.entries(kProfiles)) {
    // Every view opened upright, then the device turned sideways and back.
    const context = await browser.newContext({ ...upright, serviceWorkers: 'block' });
    try {
      const game = await openGame(context, server.url);
      for (const [turned, profile] of [['upright', upright], ['sideways', sideways(upright)], ['upright', upright]]) {
        const label = `${name} ${turned}`;
        await game.page.setViewportSize(profile.viewport);
        await game.page.waitForTimeout(100);
        const phoneSideways = turned === 'sideways' && !name.startsWith('tablet');
        if (figures.length % 3 === 0) {
          await openEverything(game).catch((error) => { throw new Error(`${label}: ${error.message}`); });
        }
        await game.frames(1);
        const shown = await boxes(game.page);
        const { width, height } = profile.viewport;
        figures.push(`${label}: canvas ${shown.width} px wide, ${(shown.memory / 2 ** 20).toFixed(1)} MB`);
        // The design's shape, whole inside the page and as large as fits.
        assert.ok(Math.abs(shown.canvas.width / shown.canvas.height - 720 / 1280) < 0.01, label);
        assert.ok(Math.abs(Math.min(width / 720, height / 1280) * 720 - shown.canvas.width) < 1, label);
        assert.ok(shown.pixels <= 720 * 1280, label);
        assert.ok(shown.memory <= 32 * 2 ** 20, `${label}: ${shown.memory} bytes`);
        // A phone held sideways would show 22 px text smaller than 11 CSS pixels: the hint.
        assert.equal(shown.hint, phoneSideways, label);
        assert.equal(22 * shown.canvas.height / 1280 >= 11, !phoneSideways, label);

        // The storage line, when it shows, sits below the game area, covering none of it.
        await game.page.evaluate(() => { document.getElementById('save-refused').hidden = false; });
        await game.page.waitForTimeout(100);
        const withLine = await boxes(game.page);
        assert.ok(withLine.line.top >= withLine.canvas.bottom - 0.5, `${label}: ${JSON.stringify(withLine)}`);
        assert.ok(withLine.line.bottom <= height + 0.5, label);
        await game.page.evaluate(() => { document.getElementById('save-refused').hidden = true; });
      }
      assert.deepEqual(game.errors, [], name);
    } finally {
      await context.close();
    }
  }
  console.log(figures.join('\n'));
});

test('a start from the kept files takes no longer on a stalled network than offline', async () => {
  const proxy = await startDelayingProxy(server.url);
  const context = await browser.newContext(kPhone);
  try {
    const page = await context.newPage();
    await page.goto(proxy.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await started(page);
    const reload = async () => {
      await page.reload();
      await started(page);
      return page.evaluate(() => window.quorvel.firstFrameMs);
    };
    await context.setOffline(true);
    const offline = await reload();
    await context.setOffline(false);
    const stalled = {};
    for (const delay of [3000, 10000]) {
      proxy.setDelay(delay);
      stalled[delay] = await reload();
    }
    console.log(`reload: offline ${offline.toFixed(0)} ms, 3 s delays ${stalled[3000].toFixed(0)} ms, ` +
      `10 s delays ${stalled[10000].toFixed(0)} ms`);
    for (const [delay, ms] of Object.entries(stalled)) assert.ok(ms < offline + 1000, `${delay}: ${ms} against ${offline}`);
  } finally {
    await context.close();
    proxy.stop();
  }
});

test('a new build found while playing is said in one line and played from the next start', async () => {
  const files = scratch();
  const site = files.file('site');
  cpSync(kSite, site, { recursive: true });
  const local = await startServer(site);
  const context = await browser.newContext(kPhone);
  try {
    const page = await context.newPage();
    await page.goto(local.url);
    await started(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();  // now started from the kept files
    await started(page);
    const kept = await page.evaluate(() => caches.keys());
    assert.equal(kept.length, 1);

    // The next build: a service worker with another cache (sent as it is, not compressed).
    const worker = readFileSync(`${site}/sw.js`, 'utf8');
    assert.ok(worker.includes(kept[0]));
    writeFileSync(`${site}/sw.js`, worker.replace(kept[0], 'quorvel-nextbuild'));
    for (const suffix of ['.br', '.gz']) rmSync(`${site}/sw.js${suffix}`);
    // Made later than the copy it replaces, as a new build is: its Last-Modified (to the second)
    // differs, so the browser's If-Modified-Since does not get a 304.
    const later = new Date(Date.now() + 60000);
    utimesSync(`${site}/sw.js`, later, later);
    const line = page.locator('#updated');
    assert.ok(await line.isHidden());
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await line.waitFor({ state: 'visible' });
    assert.equal((await line.innerText()).split('\n').length, 1);
    assert.ok(await page.evaluate(() => window.quorvel.locate('ClickToShowFightView')), 'plays on meanwhile');
    await page.reload();
    await started(page);
    assert.deepEqual(await page.evaluate(() => caches.keys()), ['quorvel-nextbuild']);
  } finally {
    await context.close();
    local.stop();
    files.remove();
  }
});

test('the screen is kept awake during a fight only', async () => {
  const context = await browser.newContext({ ...kPhone, serviceWorkers: 'block' });
  try {
    // The page's wake lock requests and releases, as the browser sees them.
    await context.addInitScript(() => {
      window.wakeLog = [];
      const request = navigator.wakeLock.request.bind(navigator.wakeLock);
      navigator.wakeLock.request = (type) => request(type).then((lock) => {
        window.wakeLog.push('held');
        lock.addEventListener('release', () => window.wakeLog.push('released'));
        return lock;
      }, (error) => {
        window.wakeLog.push('refused');
        throw error;
      });
    });
    const game = await openGame(context, server.url);
    const log = () => game.page.evaluate(() => window.wakeLog);
    await game.play([['frames', 120], ['tap', 'ClickToShowAxeView'], ['frames', 30], ['tap', 'AxeView/panel/ClickCloseBtn'],
      ['frames', 30]]);
    assert.deepEqual(await log(), [], 'the main screen and a view let the screen sleep');
    await game.play([['tap', 'ClickToShowFightView'], ['frames', 30]]);
    await game.page.waitForFunction(() => window.wakeLog.length === 1);
    assert.deepEqual(await log(), ['held']);
    await game.play([['tap', 'ClickFightQuitBtn'], ['frames', 10], ['tap', 'ClickQuitSureViewOkBtn'], ['frames', 60]]);
    await game.page.waitForFunction(() => window.wakeLog.length === 2);
    assert.deepEqual(await log(), ['held', 'released']);
  } finally {
    await context.close();
  }
});

// Stage 1 with the first axe at level 20, won in two swings held as the runner's bot holds them.
const kWinStageOne = [
  ['tap', 'ClickToShowFightView'], ['down', 'Fight/TouchScreen'], ['frames', 91], ['up', 'Fight/TouchScreen'],
  ['frames', 84], ['down', 'Fight/TouchScreen'], ['frames', 109], ['up', 'Fight/TouchScreen'], ['frames', 126],
  ['tap', 'ClickWinNormalBtn'], ['frames', 90],
];
const kUpgrade = [['tap', 'ClickToShowAxeView'], ['tap', 'ClickToOpenAxePropertyView0/ClickUpgradeBtn'],
  ['frames', 10]];
const asCommands = (steps) => steps.map(([kind, arg]) => `${kind} ${arg}`);

async function assertSameSave(game, runnerOutput) {
  const runnerSave = JSON.parse(runnerOutput.trim().split('\n').pop());
  const pageSave = await game.storage();
  assert.deepEqual(Object.keys(pageSave).sort(), Object.keys(runnerSave).sort());
  for (const [key, value] of Object.entries(runnerSave)) assert.equal(pageSave[key], storedText(value), key);
}

test('over plain http a second tab waits while the first wins a fight, and the win\'s coins are kept', async () => {
  // A name that is not this machine's: the page is not a secure context, as on a phone on the Wi-Fi.
  const insecure = await launchBrowser(['--host-resolver-rules=MAP quorvel.test 127.0.0.1']);
  const base = server.url.replace('127.0.0.1', 'quorvel.test');
  const files = scratch();
  const save = files.file('save.db');
  try {
    const context = await insecure.newContext({ ...kPhone });
    runRunner(save, kUtc - 60, ['set axeLevel[0] 20']);
    await seedStorage(context, base, runnerStore(save, kUtc - 60));
    const first = await openGame(context, base, { seed: 3 });
    assert.deepEqual(await first.page.evaluate(() => [isSecureContext, 'locks' in navigator]), [false, false]);
    const second = await openGame(context, base, { seed: 3, started: false });
    await second.page.locator('#other-tab').waitFor({ state: 'visible' });

    await first.play(kWinStageOne);
    assert.equal(await second.page.evaluate(() => window.quorvel.firstFrameMs), null, 'the second tab waits');
    await first.page.close();
    await started(second.page);
    await second.play([['frames', 10]]);
    // The runner's win, then a restart: the save the second tab plays on and keeps.
    runRunner(save, kUtc, asCommands(kWinStageOne), { seed: 3 });
    const output = runRunner(save, kUtc, ['frames 10', 'store'], { seed: 3 });
    await assertSameSave(second, output);
    assert.ok(JSON.parse(runRunner(save, kUtc, ['state']).trim()).coinNum >= 300);
    assert.deepEqual([...first.errors, ...second.errors], []);
    await context.close();
  } finally {
    await insecure.close();
    files.remove();
  }
});

test('a second tab takes over from a frozen one, which then never writes again', async () => {
  const files = scratch();
  const save = files.file('save.db');
  const context = await browser.newContext({ ...kPhone, serviceWorkers: 'block' });
  try {
    runRunner(save, kUtc - 60, ['set coinNum 1000']);
    await seedStorage(context, server.url, runnerStore(save, kUtc - 60));
    const first = await openGame(context, server.url);
    await first.play(kUpgrade);
    const second = await openGame(context, server.url, { started: false });
    await second.page.locator('#other-tab').waitFor({ state: 'visible' });
    // Frozen: none of the first tab's script runs, and it is not told (this Chromium does not
    // freeze a visible page through Page.setWebLifecycleState, so the debugger holds it still).
    const frozen = await context.newCDPSession(first.page);
    await frozen.send('Debugger.enable');
    await frozen.send('Debugger.pause');
    const offer = second.page.locator('#take-over');
    await offer.waitFor({ state: 'visible', timeout: 10000 });
    assert.equal((await second.page.locator('#other-tab').innerText()).split('\n').length, 1);
    await offer.click();
    await started(second.page);
    await second.play(kUpgrade);
    const saved = await second.storage();

    await frozen.send('Debugger.resume');
    await first.page.locator('#other').waitFor({ state: 'visible' });
    await first.frames(60);
    await first.page.keyboard.press('Escape');
    await first.page.waitForTimeout(300);
    assert.deepEqual(await second.storage(), saved, 'the frozen tab wrote nothing after it thawed');

    // Both upgrades are in the save, as the runner plays them one game after the other.
    runRunner(save, kUtc, asCommands(kUpgrade));
    await assertSameSave(second, runRunner(save, kUtc, [...asCommands(kUpgrade), 'store']));
    assert.deepEqual([...first.errors, ...second.errors], []);
  } finally {
    await context.close();
    files.remove();
  }
});

test('the idle main screen costs the main thread little more than a page that draws nothing', async () => {
  // A browser of its own, as fresh for both pages as the other tests leave none.
  const fresh = await launchBrowser();
  const context = await fresh.newContext({ ...kPhone, serviceWorkers: 'block' });
  try {
    const load = async (url, ready) => {
      const page = await context.newPage();
      await page.route('**/still.html', (route) => route.fulfill({ contentType: 'text/html', body: kStillPage }));
      await page.goto(url);
      await ready(page);
      await page.waitForTimeout(1000);
      const cdp = await context.newCDPSession(page);
      const frames = () => page.evaluate(() => (window.quorvel ? window.quorvel.frameTimes().length : 0));
      const before = await frames();
      const share = await mainThreadLoad(cdp, page, 10000);  // a whole turn of the main screen's motion
      share.fps = (await frames() - before) / 10;
      await page.close();
      return share;
    };
    const game = { cpu: 0, busy: 0, fps: 0 };
    const still = { cpu: 0, busy: 0, fps: 0 };
    const add = (sum, share) => { sum.cpu += share.cpu; sum.busy += share.busy; sum.fps += share.fps; };
    for (let round = 0; round < kRounds; round++) {
      add(game, await load(server.url, started));
      add(still, await load(`${server.url}still.html`, () => {}));
    }
    const percent = (sum, kind) => (sum[kind] / kRounds * 100).toFixed(2);
    console.log(`idle: the main screen ${percent(game, 'cpu')} % of a core (busy ${percent(game, 'busy')} %), ` +
      `the still page ${percent(still, 'cpu')} % (busy ${percent(still, 'busy')} %): ` +
      `${(game.cpu / still.cpu).toFixed(2)} times (busy ${(game.busy / still.busy).toFixed(2)}); ` +
      `${(game.fps / kRounds).toFixed(1)} frames a second`);
    assert.ok(game.fps / kRounds <= kIdleFramesPerSecond, `${(game.fps / kRounds).toFixed(1)} frames a second`);
    assert.ok(game.fps / kRounds >= 5, 'the main screen still moves');
    assert.ok(game.cpu / still.cpu <= kIdleRatio, `${(game.cpu / still.cpu).toFixed(2)} times the still page's`);
  } finally {
    await fresh.close();
  }
});
