// The game's number and time texts are the same bytes from the desktop build (GCC, glibc) and the
// browser build (Emscripten's clang, musl): tests/web/format_probe.cpp built by each prints them
// for the same 240,000 inputs. Needs build/quorvel_format_probe and build-web/quorvel_format_probe.js.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';

import { kRepo } from './harness.mjs';

test('every number and time text is the same on both compilers', () => {
  const run = (command, args) => execFileSync(command, args, { encoding: 'utf8', maxBuffer: 1 << 26 });
  const desktop = run(path.join(kRepo, 'build/quorvel_format_probe'), []).split('\n');
  const browser = run(process.execPath, [path.join(kRepo, 'build-web/quorvel_format_probe.js')]).split('\n');
  assert.ok(desktop.length > 200000, `${desktop.length} lines`);
  const first = desktop.findIndex((line, i) => line !== browser[i]);
  assert.equal(first, -1, `line ${first + 1}: desktop "${desktop[first]}", browser "${browser[first]}"`);
  assert.equal(browser.length, desktop.length);
});
