// What the browser tests share: the page's server, Debian's Chromium on a phone-sized touch
// viewport, the game page in replay mode driven step by step, and the native runner playing the
// same steps on the same save, so that both can be compared byte for byte.
//
// A play is a list of steps, each run in the browser and written as a runner command:
//   ['tap', PATH]     a touch tap where the runner's `tap PATH` presses, then one frame
//   ['down', PATH]    a finger put down there, then one frame;  ['up', PATH] lifted, one frame
//   ['frames', N]     N frames of 1/60 s
//   ['shot', NAME]    the canvas now, to compare with the runner's picture under that NAME
// The page draws after every step; the runner is told to draw at the same moments, since the
// renderer redraws only what changed since its last drawing and both must have drawn the same.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { readPng } from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const kRepo = path.resolve(here, '../..');
export const kSite = process.env.QUORVEL_WEB_SITE || path.join(kRepo, 'build-web/site');
export const kRunner = process.env.QUORVEL_BINARY || path.join(kRepo, 'build/quorvel');
const kChromium = process.env.QUORVEL_CHROMIUM || '/usr/bin/chromium';

// 2026-12-30 12:00:00 UTC, the runner's tests' usual instant.
export const kUtc = 1798632000;
// A phone held upright: 360 x 640 CSS pixels at two device pixels each, so the canvas has the
// design size, 720 x 1280, and is compared pixel for pixel.
export const kPhone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// The page's server on a free port (serving `root`, the build's site by default); stop() ends it.
export async function startServer(root = kSite) {
  const server = spawn(process.execPath, [path.join(kRepo, 'script/web_server.mjs'), '--root', root, '--port', '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const found = /serving (\S+)/.exec(seen);
      if (found) resolve(found[1]);
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code}) before serving`)));
  });
  return { url, stop: () => server.kill() };
}

export function launchBrowser(args = []) {
  return chromium.launch({ executablePath: kChromium, args: ['--no-sandbox', ...args] });
}

// The phones and tablet the page is measured on, held upright (each also turned sideways).
export const kProfiles = {
  'phone 390 x 844': { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  'phone 360 x 640': { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  'tablet 768 x 1024': { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
};
export function sideways(profile) {
  return { ...profile, viewport: { width: profile.viewport.height, height: profile.viewport.width } };
}

// A slow 4G phone: 150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up, the CPU four times slower.
export async function slowPhone(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
    { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  return cdp;
}

// A server in front of `target` that holds every request for `delay` ms before passing it on, as
// a stalled network does; setDelay(ms) changes it, stop() ends it and every connection.
export async function startDelayingProxy(target) {
  const { createServer, request: forward } = await import('node:http');
  const to = new URL(target);
  let delay = 0;
  const server = createServer((request, response) => {
    setTimeout(() => {
      const upstream = forward({ host: to.hostname, port: to.port, path: request.url, method: request.method,
        headers: { ...request.headers, host: to.host } }, (answer) => {
        response.writeHead(answer.statusCode, answer.headers);
        answer.pipe(response);
      });
      upstream.on('error', () => response.destroy());
      request.pipe(upstream);
    }, delay);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    setDelay: (ms) => { delay = ms; },
    stop: () => { server.closeAllConnections(); server.close(); },
  };
}

// The main thread's time over `ms` milliseconds as a share of that time: `cpu` its processor
// time (CDP's ThreadTime, which other programs on the machine do not inflate), `busy` the time
// its tasks took (TaskDuration).
export async function mainThreadLoad(cdp, page, ms) {
  const metrics = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
    .map((m) => [m.name, m.value]));
  await cdp.send('Performance.enable');
  const before = await metrics();
  await page.waitForTimeout(ms);
  const after = await metrics();
  const span = after.Timestamp - before.Timestamp;
  return { cpu: (after.ThreadTime - before.ThreadTime) / span, busy: (after.TaskDuration - before.TaskDuration) / span };
}

// An empty animation-frame loop on a canvas of the game's size: what a page that draws nothing
// costs, to compare the game's idle cost with.
export const kStillPage = `<!doctype html><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; height: 100%; background: #0c0c10; } canvas { display: block; width: 100vw; height: 100vh; }</style>
<canvas width="720" height="1280"></canvas><script>
document.querySelector('canvas').getContext('2d', { alpha: false });
function loop() { requestAnimationFrame(loop); }
requestAnimationFrame(loop);
</script>`;

// The HTTP form of a time, as the game's clock check reads a Date header.
export function httpDate(seconds) {
  return new Date(seconds * 1000).toUTCString();
}

// A temporary folder for the runner's saves and pictures; removed by remove().
export function scratch() {
  const dir = mkdtempSync(path.join(tmpdir(), 'quorvel-web-'));
  return { dir, file: (name) => path.join(dir, name), remove: () => rmSync(dir, { recursive: true, force: true }) };
}

// The runner on a save file: runs `commands` (lines) and returns what it printed.
export function runRunner(save, utc, commands, { seed = 1 } = {}) {
  return execFileSync(kRunner, ['run', '--save', save, '--utc', String(utc), '--seed', String(seed), '-'],
    { input: commands.join('\n') + '\n', encoding: 'utf8' });
}

// The raw save as the runner's `store` prints it: scrambled keys and their values.
export function runnerStore(save, utc) {
  return JSON.parse(runRunner(save, utc, ['store']).trim().split('\n').pop());
}

// The runner's `store` value of a key as the browser's save writes it in localStorage.
export function storedText(value) {
  if (typeof value === 'number') return String(value);
  let text = '"';
  for (const byte of Buffer.from(value, 'utf8')) {
    text += byte >= 0x20 && byte < 0x7f && byte !== 0x5c
      ? String.fromCharCode(byte) : '\\x' + byte.toString(16).padStart(2, '0');
  }
  return text + '"';
}

export const kKeyPrefix = 'quorvel:';

// The runner commands for `steps`, with a picture after each step (pictures[NAME] for the
// steps named by a 'shot', the others overwritten).
export function runnerCommands(steps, pictures, scratchFile) {
  const lines = [`shot ${scratchFile}`];  // the page's first frame
  for (const [kind, arg] of steps) {
    if (kind === 'shot') {
      lines.push(`shot ${pictures[arg]}`);
      continue;
    }
    lines.push(kind === 'frames' ? `frames ${arg}` : `${kind} ${arg}`);
    lines.push(`shot ${scratchFile}`);
  }
  return lines;
}

// The game page in replay mode on `context`, its clock check answered by a Date that agrees with
// the replay's clock (or as `answer` says), and helpers that play steps on it. Returns once the
// first frame is up, or at once when `started` is false.
export async function openGame(context, baseUrl, { utc = kUtc, seed = 1, answer, started = true } = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.route((url) => true, (route) => {
    if (route.request().method() !== 'HEAD') return route.continue();
    if (answer) return answer(route);
    return route.fulfill({ status: 200, headers: { Date: httpDate(utc) } });
  });
  const touch = await context.newCDPSession(page);
  await page.goto(`${baseUrl}?utc=${utc}&tz=480&seed=${seed}`);
  if (started) await page.waitForFunction(() => window.quorvel && window.quorvel.firstFrameMs !== null);

  const locate = async (nodePath) => {
    const at = await page.evaluate((p) => window.quorvel.locate(p), nodePath);
    if (!at) throw new Error(`no single node a finger reaches at ${nodePath}`);
    return at;
  };
  const frames = (count) => page.evaluate((n) => window.quorvel.frames(n), count);
  const finger = (type, at) => touch.send('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' ? [] : [{ x: at.x, y: at.y, id: 1 }] });

  // The canvas's pixels as {width, height, rgba}.
  const canvas = async () => {
    const shot = await page.evaluate(() => {
      const element = document.getElementById('game');
      const data = element.getContext('2d').getImageData(0, 0, element.width, element.height).data;
      let text = '';
      for (let i = 0; i < data.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      }
      return { width: element.width, height: element.height, base64: btoa(text) };
    });
    return { width: shot.width, height: shot.height, rgba: new Uint8Array(Buffer.from(shot.base64, 'base64')) };
  };

  // Plays `steps`; returns the canvas at each 'shot' by name.
  const play = async (steps) => {
    const shots = {};
    let held = null;
    for (const [kind, arg] of steps) {
      if (kind === 'tap') {
        const at = await locate(arg);
        await finger('touchStart', at);
        await finger('touchEnd', at);
        await frames(1);
      } else if (kind === 'down') {
        held = await locate(arg);
        await finger('touchStart', held);
        await frames(1);
      } else if (kind === 'up') {
        await finger('touchEnd', held);
        await frames(1);
      } else if (kind === 'frames') {
        await frames(arg);
      } else if (kind === 'shot') {
        shots[arg] = await canvas();
      } else {
        throw new Error(`unknown step ${kind}`);
      }
    }
    return shots;
  };

  // The browser's save: every key under the prefix with its text.
  const storage = () => page.evaluate((prefix) => {
    const out = {};
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i);
      if (key.startsWith(prefix)) out[key.slice(prefix.length)] = localStorage.getItem(key);
    }
    return out;
  }, kKeyPrefix);

  return { page, errors, locate, frames, finger, canvas, play, storage };
}

// Puts a save, as the runner's `store` printed it, into the origin's localStorage before the
// game's page opens (from another page of the same origin, so that no game runs meanwhile).
export async function seedStorage(context, baseUrl, store) {
  const page = await context.newPage();
  await page.goto(`${baseUrl}download.txt`);
  await page.evaluate(([prefix, entries]) => {
    localStorage.clear();
    for (const [key, text] of entries) localStorage.setItem(prefix + key, text);
  }, [kKeyPrefix, Object.entries(store).map(([key, value]) => [key, storedText(value)])]);
  await page.close();
}

// The runner's picture at `file` against a canvas: the number of pixels that differ.
export function differingPixels(file, shot) {
  const want = readPng(file);
  if (want.width !== shot.width || want.height !== shot.height) {
    throw new Error(`the canvas is ${shot.width} x ${shot.height}, the runner's picture ${want.width} x ${want.height}`);
  }
  let differ = 0;
  for (let i = 0; i < want.rgba.length; i += 4) {
    if (want.rgba[i] !== shot.rgba[i] || want.rgba[i + 1] !== shot.rgba[i + 1] ||
        want.rgba[i + 2] !== shot.rgba[i + 2] || want.rgba[i + 3] !== shot.rgba[i + 3]) {
      ++differ;
    }
  }
  return differ;
}
