// What a host supplies to run the game. A host is the program around the game on one platform:
// the desktop window (hosts/desktop), the headless runner (hosts/headless, hosts/run) and the
// browser page (hosts/web). The game never knows which host runs it; a new host provides exactly
// this:
//
//   1. Services. One instance of each service in core/services.hpp (save store, clock, random,
//      audio, web requests, device, ads, age certification, settings), alive for as long as the
//      Game is. Stand-ins from platform/ serve where a platform has nothing of its own. A host
//      also pumps the services whose answers it delivers (the web client is polled by the game):
//      the local ad service is advanced and the local age certification polled before each
//      Game::Frame, and their panels (hosts/ad_video_panel.hpp, hosts/certification_panel.hpp)
//      synced after it.
//   2. Pointer events in canvas space. The canvas is kCanvasWidth x kCanvasHeight (720 x 1280,
//      origin at its centre, y up); the host maps its window or page onto it with Letterbox
//      (engine/renderer.hpp) and hands presses, releases, Space, Escape, the arrows and Enter to a
//      HostInput (hosts/host_input.hpp), which keeps the rules every host shares, and calls its
//      FollowFocus after each Game::Frame.
//   3. Tick. Once per displayed frame, Game::Frame(dt) with the seconds since the last frame
//      (clamped, so a stall is not replayed as one long step). A host that runs its own loop
//      calls Tick from it (the desktop); a host called back by its platform calls it from that
//      callback (the browser's animation frame); the runner calls it from its script.
//   4. Presenting. Renderer::Render draws the scene into the host's Canvas and leaves
//      Renderer::redrawn(): the rectangles that changed. The host copies only those to the
//      screen, or everything after the screen lost its contents (exposed, resized).
//   5. Closing. When the player leaves (window closed, page hidden or unloaded, SIGTERM), the
//      host calls Game::Close(), which credits the rewards still flying to their counters and
//      commits the save, before the services go away.
#pragma once

#include "app/game.hpp"
#include "core/services.hpp"
#include "engine/renderer.hpp"
#include "hosts/host_input.hpp"
