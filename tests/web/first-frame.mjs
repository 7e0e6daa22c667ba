// Opens the browser build in headless Chromium and checks that the game draws: the page serves, the game
// prints its first-frame line, and the canvas then holds a picture (many colours, not a cleared screen).
// It then clicks Home's PLAY and keeps a second screenshot of the game that starts, and reloads the page to
// see the player's data kept (IndexedDB).
//
// Usage: node tests/web/first-frame.mjs SITE_DIR SCREENSHOT.png
// Needs playwright-core (NODE_PATH) and Debian's chromium. Prints the time from navigation to the first frame.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { createInterface } from 'node:readline';

// Through require, which looks in NODE_PATH, where ./tarvelo.sh web installs playwright-core.
const { chromium } = createRequire(import.meta.url)('playwright-core');

const [site, screenshot] = process.argv.slice(2);
if (!site || !screenshot) {
  console.error('usage: node tests/web/first-frame.mjs SITE_DIR SCREENSHOT.png');
  process.exit(2);
}

// The page's own server, on any free loopback port; it prints its URL first.
function serve() {
  const server = spawn('scripts/web-serve', [site], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    createInterface({ input: server.stdout }).once('line', (line) => {
      const url = line.match(/http:\/\/\S+/);
      url ? resolve({ server, url: url[0] }) : reject(new Error(`web-serve said: ${line}`));
    });
  });
}

// Distinct colours among 64 x 64 samples of the canvas, taken in the animation frame right after the game's,
// while WebGL's drawing buffer still holds the frame.
function canvasColours() {
  return new Promise((resolve) => requestAnimationFrame(() => {
    const probe = document.createElement('canvas');
    probe.width = probe.height = 64;
    const g = probe.getContext('2d');
    g.drawImage(document.getElementById('canvas'), 0, 0, 64, 64);
    const data = g.getImageData(0, 0, 64, 64).data;
    const colours = new Set();
    for (let i = 0; i < data.length; i += 4) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    resolve(colours.size);
  }));
}

// The canvas's colour at a point in CSS pixels, read the same way, as [r, g, b].
function canvasPixel([x, y]) {
  return new Promise((resolve) => requestAnimationFrame(() => {
    const canvas = document.getElementById('canvas');
    const scale = canvas.width / canvas.clientWidth;
    const probe = document.createElement('canvas');
    probe.width = probe.height = 1;
    const g = probe.getContext('2d');
    g.drawImage(canvas, x * scale, y * scale, 1, 1, 0, 0, 1, 1);
    resolve(Array.from(g.getImageData(0, 0, 1, 1).data.slice(0, 3)));
  }));
}

const brightness = ([r, g, b]) => (r + g + b) / 3;

const { server, url } = await serve();
// Whatever ends this script, the server goes with it.
process.on('exit', () => server.kill());
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true });
let failed = false;
try {
  // A phone's screen, touched rather than clicked.
  const page = await browser.newPage({ viewport: { width: 390, height: 844 }, hasTouch: true });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const firstFrame = () => page.waitForEvent('console', {
    predicate: (m) => m.text().startsWith('Tarvelo: first frame presented'),
    timeout: 30000,
  });
  const started = Date.now();
  const shown = firstFrame();
  await page.goto(url);
  await shown;
  const ms = Date.now() - started;
  // A few frames on, the scene's first layout and the opening cubes are in place.
  await page.waitForTimeout(1000);
  const colours = await page.evaluate(canvasColours);
  await page.screenshot({ path: screenshot });
  console.log(`first frame ${ms} ms after navigation; ${colours} colours in the canvas; screenshot ${screenshot}`);
  // Home's PLAY sits in the middle of the screen; a tap on it starts a game, which takes Home's dark panel
  // away from the lane: above the button the lit floor and the opening cubes show through.
  const abovePlay = [195, 330];
  const before = await page.evaluate(canvasPixel, abovePlay);
  await page.touchscreen.tap(195, 421);
  await page.waitForTimeout(1500);
  const after = await page.evaluate(canvasPixel, abovePlay);
  const played = screenshot.replace(/\.png$/, '-play.png');
  await page.screenshot({ path: played });
  console.log(`above PLAY: rgb ${before} on Home, rgb ${after} after PLAY; screenshot ${played}`);
  if (brightness(after) < brightness(before) + 60) {
    console.error('PLAY did not take Home away: the lane above the button is as dark as the panel');
    failed = true;
  }

  // The player's data outlives the page: a file written beside the game's preferences on this visit is
  // there after a reload, and so is the preferences file the game made.
  const marker = `visit-${Date.now()}`;
  await page.evaluate((text) => FS.writeFile('/data/check-marker', text), marker);
  await page.waitForTimeout(1500);  // the page stores its data within a second
  const reshown = firstFrame();
  await page.reload();
  await reshown;
  const kept = await page.evaluate(() => ({
    marker: FS.analyzePath('/data/check-marker').exists ? FS.readFile('/data/check-marker', { encoding: 'utf8' }) : '',
    preferences: FS.analyzePath('/data/preferences.sqlite').exists,
  }));
  console.log(`after reload: marker "${kept.marker}" (written "${marker}"), preferences ${kept.preferences ? 'kept' : 'gone'}`);
  if (kept.marker !== marker || !kept.preferences) {
    console.error('the player data did not survive the reload');
    failed = true;
  }
  if (errors.length > 0) {
    console.error(`page errors:\n  ${errors.join('\n  ')}`);
    failed = true;
  }
  // A cleared or single-colour screen has a handful; the arena with its cubes and HUD has hundreds.
  if (colours < 50) {
    console.error(`the canvas looks blank: ${colours} colours`);
    failed = true;
  }
} finally {
  await browser.close();
  server.kill();
}
process.exit(failed ? 1 : 0);
