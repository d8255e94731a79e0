// The browser build's figures for the README, in Debian's headless Chromium on the local server:
//   node tests/web/measure.mjs [STARTS]
// download: every response of a first visit, brotli-compressed as the server sends them;
// start: navigation to the first game frame on the canvas, STARTS fresh visits (default 15) and
// as many reloads; frame: milliseconds of each frame's step, drawing and copy at 720 x 1280 on
// the main screen and in a fight (as played, and drawn whole); memory: the wasm memory after
// every view has been open; slow 4G: the loading screen's first paint and the first game frame on
// a slow phone (harness.mjs's slowPhone); and the pictures of the loading screen and of the hint
// to turn a phone held sideways, docs/web_loading.png and docs/web_sideways.png. Needs
// build-web/site.
import path from 'node:path';

import { kPhone, kProfiles, kRepo, launchBrowser, openGame, sideways, slowPhone, startServer } from './harness.mjs';

const starts = Number(process.argv[2] || 15);

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const ms = (v) => v.toFixed(2);
  return `median ${ms(at(0.5))} ms, p95 ${ms(at(0.95))} ms, min ${ms(sorted[0])}, max ${ms(sorted[sorted.length - 1])} (${sorted.length})`;
}

const server = await startServer();
const browser = await launchBrowser();
try {
  // Download: a first visit, until the service worker has kept its copies.
  {
    const context = await browser.newContext({ ...kPhone, extraHTTPHeaders: { 'Accept-Encoding': 'br, gzip' } });
    const page = await context.newPage();
    const sizes = [];
    page.on('requestfinished', async (request) => {
      const response = await request.response();
      sizes.push({ url: request.url().replace(server.url, '/'), bytes: (await request.sizes()).responseBodySize,
        encoding: response ? await response.headerValue('content-encoding') : '' });
    });
    await page.goto(server.url);
    await page.waitForFunction(() => window.quorvel && window.quorvel.firstFrameMs !== null);
    await page.waitForTimeout(500);
    let total = 0;
    for (const entry of sizes) {
      total += entry.bytes;
      console.log(`download: ${entry.url} ${entry.bytes} bytes (${entry.encoding || 'identity'})`);
    }
    console.log(`download: the page's first load, ${sizes.length} responses: ${total} bytes (${(total / 1024).toFixed(1)} KB)`);
    await context.close();
  }

  // Start: fresh visits (nothing cached) and reloads.
  {
    const cold = [];
    const warm = [];
    for (let i = 0; i < starts; i++) {
      const context = await browser.newContext({ ...kPhone, serviceWorkers: 'block' });
      const page = await context.newPage();
      for (const list of [cold, warm]) {
        await (list === cold ? page.goto(server.url) : page.reload());
        await page.waitForFunction(() => window.quorvel && window.quorvel.firstFrameMs !== null);
        list.push(await page.evaluate(() => window.quorvel.firstFrameMs));
      }
      await context.close();
    }
    console.log(`start: first visit ${summary(cold)}`);
    console.log(`start: reload ${summary(warm)}`);
  }

  // Frames as played: the main screen left alone, then a fight with a held swing.
  {
    const context = await browser.newContext({ ...kPhone, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.quorvel && window.quorvel.firstFrameMs !== null);
    await page.waitForTimeout(1000);
    const skip = await page.evaluate(() => window.quorvel.frameTimes().length);
    await page.waitForTimeout(3000);
    const main = (await page.evaluate(() => window.quorvel.frameTimes())).slice(skip);
    console.log(`frame: main screen as played, ${summary(main)}`);
    const fight = await page.evaluate(() => window.quorvel.locate('ClickToShowFightView'));
    await page.touchscreen.tap(fight.x, fight.y);
    await page.waitForTimeout(500);
    const before = await page.evaluate(() => window.quorvel.frameTimes().length);
    const touch = await context.newCDPSession(page);
    const area = await page.evaluate(() => window.quorvel.locate('Fight/TouchScreen'));
    for (let swing = 0; swing < 2; swing++) {
      await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: area.x, y: area.y, id: 1 }] });
      await page.waitForTimeout(1200);
      await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await page.waitForTimeout(1500);
    }
    const times = await page.evaluate(() => window.quorvel.frameTimes());
    console.log(`frame: fight as played, ${summary(times.slice(before))}`);
    await context.close();
  }

  // Frames drawn whole (the canvas's size changed), in replay mode, and the memory after every
  // view has been open.
  {
    const context = await browser.newContext({ ...kPhone, serviceWorkers: 'block' });
    const game = await openGame(context, server.url);
    const whole = async () => {
      const times = [];
      for (let i = 0; i < 30; i++) {
        times.push(await game.page.evaluate(() => {
          Module._qv_resize(719, 1280);
          Module._qv_resize(720, 1280);
          const started = performance.now();
          window.quorvel.frames(1);
          return performance.now() - started;
        }));
      }
      return times;
    };
    console.log(`frame: main screen drawn whole, ${summary(await whole())}`);
    // Each view from the main screen (the axe list's first axe from the list), closed with Escape.
    const views = [['ClickToShowAxeView', 'ClickToOpenAxePropertyView0'], ['ClickToShowSkillView'],
      ['ClickToShowShopView'], ['ClickToShowSettingView'], ['ClickToShowAutoAddCoinView'],
      ['ClickToShowTimeFlyView'], ['ClickMoreGameBtn']];
    const opened = [];
    for (const path of views) {
      for (const view of path) {
        if (!(await game.page.evaluate((p) => window.quorvel.locate(p), view))) break;
        await game.play([['tap', view], ['frames', 30]]);
        opened.push(view);
      }
      for (let i = 0; i < 3; i++) {
        await game.page.keyboard.press('Escape');
        await game.frames(20);
      }
    }
    await game.play([['tap', 'ClickToShowFightView'], ['frames', 30], ['down', 'Fight/TouchScreen'],
      ['frames', 60], ['up', 'Fight/TouchScreen'], ['frames', 200]]);
    console.log(`frame: fight drawn whole, ${summary(await whole())}`);
    await game.play([['frames', 600]]);
    console.log(`memory: ${await game.page.evaluate(() => window.quorvel.memoryBytes())} bytes of wasm memory after ${opened.join(', ')} and a fight`);
    await context.close();
  }

  // A slow phone's first visit: the loading screen at once, the game once the wasm is in.
  {
    const paints = [];
    const firsts = [];
    for (let i = 0; i < 5; i++) {
      const context = await browser.newContext({ ...kProfiles['phone 390 x 844'], serviceWorkers: 'block' });
      const page = await context.newPage();
      await slowPhone(page);
      await page.goto(server.url);
      if (i === 0) {
        await page.waitForFunction(() => parseFloat(document.getElementById('loading-fill').style.width) > 40);
        await page.screenshot({ path: path.join(kRepo, 'docs/web_loading.png') });
      }
      await page.waitForFunction(() => window.quorvel && window.quorvel.firstFrameMs !== null, null, { timeout: 60000 });
      const [paint, first] = await page.evaluate(() => [performance.getEntriesByName('first-contentful-paint')[0].startTime,
        window.quorvel.firstFrameMs]);
      paints.push(paint);
      firsts.push(first);
      await context.close();
    }
    console.log(`slow 4G: the loading screen painted ${summary(paints)}; the first game frame ${summary(firsts)}`);
  }

  // A phone held sideways: the hint over the dimmed game.
  {
    const context = await browser.newContext({ ...sideways(kProfiles['phone 390 x 844']), serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.emulateMedia({ reducedMotion: 'reduce' });  // the turning phone held still
    await page.goto(server.url);
    await page.waitForFunction(() => window.quorvel && window.quorvel.firstFrameMs !== null);
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(kRepo, 'docs/web_sideways.png') });
    await context.close();
  }
} finally {
  await browser.close();
  server.stop();
}
