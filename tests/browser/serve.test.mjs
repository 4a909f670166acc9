// `panelhost serve` in a real browser: Debian's Chromium, headless, driven
// by Playwright. The server runs on copies of the built modules, so the
// tests may rewrite them as a rebuild would.
//
//   PANELHOST      the panelhost program
//   MODULES        the folder of the built modules (and the broken fixture)
//   SCREENSHOTS    where the page's screenshots and a saved picture are kept
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const panelhost = process.env.PANELHOST;
const modules = process.env.MODULES;
const screenshots = process.env.SCREENSHOTS;
assert.ok(panelhost && modules && screenshots, 'PANELHOST, MODULES and SCREENSHOTS must be set');

let folder;
let server;
let serverOutput = '';
let url;
let browser;
let page;
const pageErrors = [];

function copyModule(name, from = path.join(modules, `${name}.gau`)) {
  const target = path.join(folder, `${name}.gau`);
  const was = fs.existsSync(target) ? fs.statSync(target).mtimeMs : Date.now();
  fs.copyFileSync(from, target);
  const later = new Date(Math.max(Date.now(), was) + 2000);
  fs.utimesSync(target, later, later);
}

async function until(what, check, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) assert.fail(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const live = () => page.evaluate(() => ({ ...window.panelLive, state: undefined, keyEvents: window.panelLive.keyEvents.length }));
const state = () => page.evaluate(() => window.panelLive.state);

function gaugeOf(panel, reference) {
  const gauge = panel.gauges.find((g) => g.reference === reference);
  assert.ok(gauge, `${reference} is on the panel`);
  return gauge;
}

// The pixels of a panel rectangle as the page's canvas shows them.
function pixels(box) {
  return page.evaluate(({ x, y, width, height }) => {
    const data = document.getElementById('picture').getContext('2d').getImageData(x, y, width, height).data;
    let hash = 0;
    for (let i = 0; i < data.length; i++) hash = (hash * 31 + data[i]) >>> 0;
    return hash;
  }, box);
}

// Panel pixels to page coordinates: the middle of the panel pixel, at the
// scale the page shows the picture.
async function at(x, y) {
  const box = await page.locator('#picture').boundingBox();
  const [width, height] = await page.evaluate(() => [document.getElementById('picture').width, document.getElementById('picture').height]);
  return { x: box.x + ((x + 0.5) * box.width) / width, y: box.y + ((y + 0.5) * box.height) / height };
}

// The built-in panel's controls sit in consoles that start closed: a click
// on a console's icon in the picture opens or closes it.
const consoleIcons = { 50: 'Engine Console', 51: 'Left Console', 52: 'Right Console' };
async function showConsole(id, shown) {
  const isShown = async () => (await state()).windows.find((w) => w.id === id)?.shown;
  if ((await isShown()) === shown) return;
  const icon = gaugeOf(await state(), `Velmar_Tavrin!Icon ${consoleIcons[id]}`);
  const point = await at(icon.x + 9, icon.y + 9);
  await page.mouse.click(point.x, point.y);
  await until(`window ${id} to be ${shown ? 'shown' : 'hidden'}`, async () => (await isShown()) === shown);
}

async function changesWithin(box, updates, action) {
  const before = await pixels(box);
  const generation = (await live()).generation;
  await action();
  await until(`the picture at ${JSON.stringify(box)} to change`, async () => (await pixels(box)) !== before, 20);
  const taken = (await live()).generation - generation;
  assert.ok(taken <= updates, `changed after ${taken} updates; at most ${updates} expected`);
}

before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'panelhost-browser-'));
  copyModule('Velmar_Tavrin');
  copyModule('quadrant');
  server = spawn(panelhost, ['--modules', folder, 'serve', '--port', '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  server.stdout.on('data', (data) => { serverOutput += data; });
  server.stderr.on('data', (data) => { serverOutput += data; });
  url = await until('the server to start', () => serverOutput.match(/http:\/\/127\.0\.0\.1:\d+\//)?.[0], 60);
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--no-proxy-server'],
  });
  // A laptop's screen: the page shows the panel scaled down, so the hovers,
  // clicks and drags below go through the scaling.
  page = await browser.newPage({ viewport: { width: 1366, height: 768 }, acceptDownloads: true });
  page.on('pageerror', (error) => pageErrors.push(String(error)));
});

after(async () => {
  await browser?.close();
  if (server && server.exitCode === null) server.kill('SIGKILL');
  if (folder) fs.rmSync(folder, { recursive: true, force: true });
});

test('the page loads and shows the panel live', async () => {
  await page.goto(url);
  await until('the first picture', async () => (await live()).updates >= 1);
  const panel = await state();
  const size = await page.evaluate(() => [document.getElementById('picture').width, document.getElementById('picture').height]);
  assert.deepEqual(size, [panel.width, panel.height]);
  assert.ok((await page.evaluate(() => window.panelLive.scale)) < 1, 'the picture is shown scaled');
  assert.equal(panel.gauges.length, 36);
  assert.equal(await page.locator('#status').textContent(), 'live');
  // The side panel lists the variables the gauges read, each settable.
  assert.ok((await page.locator('#variables tbody tr').count()) >= 40);
  assert.equal(await page.locator('tr[data-variable-id="307"] input.slider').count(), 0, 'integer-coded: a number box only');
  assert.equal(await page.locator('tr[data-variable-id="304"] input.slider').count(), 1);
});

test('hovering the tank selector shows its tooltip and cursor; a click turns the knob within a few updates', async () => {
  await showConsole(51, true);
  const panel = await state();
  const selector = gaugeOf(panel, 'Velmar_Tavrin!Fuel Tank Switch');
  // The left click area, beside the "L" mark.
  const left = await at(selector.x + 8 + 16, selector.y + 56 + 8);
  await page.mouse.move(left.x, left.y);
  await until('the tooltip', async () => (await page.locator('#tooltip').isVisible()) &&
    (await page.locator('#tooltip').textContent()).includes('help id 0xab2d'));
  assert.equal(await page.locator('#picture').evaluate((canvas) => canvas.style.cursor), 'pointer');
  // What a click there does, as the click trials found it: in the tooltip
  // and in the state's hotspot, whose label sits where render puts it.
  const does = 'left click: sends 0x101a5 (fuel selector: left tank) value 0';
  assert.ok((await page.locator('#tooltip').textContent()).split('\n').includes(does), 'the tooltip says what a click does');
  const index = panel.gauges.indexOf(selector);
  const spot = panel.hotspots.find((s) => s.gauge === index && s.row === 2 && !s.parent);
  assert.equal(spot.does, does);
  // The button is too small for the brief text: its cursor with the
  // legend's number stands in (as in `render --hotspots --open 51`).
  assert.match(spot.label_box.text, /^(fuel selector: left tank|cursor 5 \[\d+\]|\d+)$/);
  assert.ok(spot.label_box.x >= 0 && spot.label_box.x + spot.label_box.width <= panel.width, JSON.stringify(spot.label_box));

  await changesWithin({ x: selector.x, y: selector.y, width: selector.width, height: selector.height }, 6, async () => {
    await page.mouse.down();
    await page.mouse.up();
  });
  await until('the key event in the side panel', async () => (await page.locator('#keys').textContent()).includes('left tank'));
  await until('variable 307 to read 2', async () =>
    (await page.locator('tr[data-variable-id="307"] td.value').textContent()) === '2');
});

test('a drag moves a lever of the engine controls', async () => {
  await showConsole(51, false);
  await showConsole(50, true);
  const panel = await state();
  const quadrant = gaugeOf(panel, 'quadrant!Engine Controls');
  const index = panel.gauges.indexOf(panel.gauges.find((g) => g.reference === quadrant.reference));
  const columns = panel.hotspots.filter((spot) => spot.gauge === index && !spot.parent);
  assert.equal(columns.length, 6, 'six lever columns');
  const column = columns[1];
  const x = column.x + Math.floor(column.width / 2);
  const bottom = await at(x, column.y + column.height - 2);
  const top = await at(x, column.y + 20);
  const lever = page.locator('tr[data-variable-id="128"] td.value');
  const valueBefore = await lever.textContent();

  await changesWithin({ x: column.x, y: column.y, width: column.width, height: column.height }, 12, async () => {
    await page.mouse.move(bottom.x, bottom.y);
    await page.mouse.down();
    await page.mouse.move(top.x, top.y, { steps: 12 });
    await page.mouse.up();
  });
  await until('the lever variable to move up', async () => {
    const text = await lever.textContent();
    return text !== valueBefore && Number(text) > 14000;
  });
});

test('a variable set from the side panel moves a needle', async () => {
  const panel = await state();
  const fuel = gaugeOf(panel, 'Velmar_Tavrin!Fuel');
  await changesWithin({ x: fuel.x, y: fuel.y, width: fuel.width, height: fuel.height }, 40, async () => {
    const box = page.locator('tr[data-variable-id="304"] input.number');
    await box.fill('200');
    await box.press('Enter');
  });
  await until('variable 304 to read 200', async () =>
    (await page.locator('tr[data-variable-id="304"] td.value').textContent()) === '200');
  // A value that is not a number is refused with a clear answer.
  const post = (body, type) => page.evaluate(([text, contentType]) =>
    fetch('/api/variable', { method: 'POST', headers: contentType ? { 'Content-Type': contentType } : {}, body: text })
      .then(async (r) => [r.status, (await r.json()).error]), [body, type]);
  const answer = await post('{"id": 304, "value": "full"}', 'application/json');
  assert.equal(answer[0], 422);
  assert.match(answer[1], /not a number/);
  // A body that does not say it is JSON (what a form or a page elsewhere
  // can send without asking first) changes nothing.
  const plain = await post('{"id": 304, "value": 5}');
  assert.equal(plain[0], 415);
  assert.match(plain[1], /application\/json/);
  assert.equal(await page.locator('tr[data-variable-id="304"] td.value').textContent(), '200');
});

test('a rebuilt module is reloaded with the page alive; a broken one is refused and the previous kept', async () => {
  const reloadsBefore = (await live()).reloads;
  copyModule('Velmar_Tavrin');
  await until('the reload message', async () =>
    (await page.locator('#messages').textContent()).includes('reloaded Velmar_Tavrin.gau'));
  await until('the reload to reach the page', async () => (await live()).reloads === reloadsBefore + 1);
  assert.equal(await page.locator('tr[data-variable-id="304"] td.value').textContent(), '200', 'variables kept');

  const broken = path.join(modules, 'broken_unknown_kind.gau');
  if (fs.existsSync(broken)) {
    copyModule('quadrant', broken);
    await until('the refusal', async () =>
      (await page.locator('#messages').textContent()).includes('quadrant.gau changed but was not loaded'));
    const answer = await page.evaluate(() => window.panelLive.state.gauges.some((g) => g.reference === 'quadrant!Engine Controls'));
    assert.ok(answer, 'the previous quadrant stays on the panel');
  }
  // Still answering clicks after both.
  await showConsole(50, false);
  await showConsole(51, true);
  const panel = await state();
  const selector = gaugeOf(panel, 'Velmar_Tavrin!Fuel Tank Switch');
  const right = await at(selector.x + 88 + 16, selector.y + 56 + 8);
  await page.mouse.click(right.x, right.y);
  await until('variable 307 to read 3', async () =>
    (await page.locator('tr[data-variable-id="307"] td.value').textContent()) === '3');
});

async function resize(width, height) {
  await page.setViewportSize({ width, height });
  await until('the picture to fit the window', () => page.evaluate((w) => {
    const picture = document.getElementById('picture');
    return window.innerWidth === w &&
      Math.round(picture.width * window.panelLive.scale) === Math.round(picture.getBoundingClientRect().width);
  }, width));
}

// How the page sits in the window: what a person would see wrong first.
function layout() {
  return page.evaluate(() => {
    const rect = (element) => element.getBoundingClientRect().toJSON();
    const picture = document.getElementById('picture');
    const keys = document.getElementById('keys');
    return {
      scrollWidth: document.scrollingElement.scrollWidth,
      innerWidth: window.innerWidth,
      innerHeight: window.innerHeight,
      natural: [picture.width, picture.height],
      picture: rect(picture),
      overlay: rect(document.getElementById('overlay')),
      aside: rect(document.querySelector('aside')),
      log: rect(document.getElementById('log')),
      // Lines of each variable's name: the distinct tops of its text's boxes.
      names: [...document.querySelectorAll('#variables td.name')].map((cell) => {
        const text = document.createRange();
        text.selectNodeContents(cell);
        return {
          name: cell.textContent,
          words: cell.textContent.trim().split(/\s+/).length,
          lines: new Set([...text.getClientRects()].map((box) => Math.round(box.top))).size,
        };
      }),
      list: rect(keys),
      numbers: [...keys.querySelectorAll('li')].map((item) => {
        const number = item.querySelector('.number');
        return { value: item.value, text: number.textContent, box: rect(number), scroll: number.scrollWidth, client: number.clientWidth };
      }),
    };
  });
}

// A laptop, a desktop, and a window too narrow to show the picture beside
// the side panel at half its size.
for (const [width, height, arrangement] of [[1366, 768, 'beside'], [1920, 1080, 'beside'], [1024, 700, 'above']]) {
  test(`at ${width}x${height} the page fits the window, the picture ${arrangement} the side panel, and a click on it reaches its gauge`, async () => {
    await resize(width, height);
    await showConsole(51, true);

    // A click at the scaled tank selector turns it: left, then right, until
    // the key events run past twenty (two-digit numbers to show).
    const selector = gaugeOf(await state(), 'Velmar_Tavrin!Fuel Tank Switch');
    const sides = [[selector.x + 8 + 16, 2], [selector.x + 88 + 16, 3]];
    let turn = (await page.locator('tr[data-variable-id="307"] td.value').textContent()) === '2' ? 1 : 0;
    for (let clicks = 0; clicks < 2 || ((await live()).keyEvents < 21 && clicks < 40); clicks++, turn ^= 1) {
      const [x, value] = sides[turn];
      const point = await at(x, selector.y + 56 + 8);
      await page.mouse.click(point.x, point.y);
      await until(`variable 307 to read ${value}`, async () =>
        (await page.locator('tr[data-variable-id="307"] td.value').textContent()) === String(value));
    }
    // Hovering there shows that gauge's tooltip, inside the window.
    const hover = await at(selector.x + 56 + 8, selector.y + 8 + 8);
    await page.mouse.move(hover.x, hover.y);
    await until('the tooltip', async () => (await page.locator('#tooltip').isVisible()) &&
      (await page.locator('#tooltip').textContent()).includes('help id 0xab2d'));
    const tip = await page.locator('#tooltip').boundingBox();
    assert.ok(tip.x >= 0 && tip.x + tip.width <= width && tip.y + tip.height <= height, `tooltip inside the window: ${JSON.stringify(tip)}`);

    const seen = await layout();
    assert.ok(seen.scrollWidth <= seen.innerWidth, `no horizontal scroll: ${seen.scrollWidth} > ${seen.innerWidth}`);
    // The whole picture in the window, at its own shape, the overlay on it.
    const { picture, overlay, aside } = seen;
    assert.ok(picture.left >= 0 && picture.right <= width && picture.bottom <= height, `picture in the window: ${JSON.stringify(picture)}`);
    assert.ok(Math.abs(picture.width / picture.height - seen.natural[0] / seen.natural[1]) < 0.01, 'the picture keeps its shape');
    assert.deepEqual([overlay.left, overlay.top, overlay.width, overlay.height], [picture.left, picture.top, picture.width, picture.height]);
    // The side panel beside or below the picture, never squeezed.
    if (arrangement === 'beside') assert.ok(aside.left >= picture.right && aside.top < picture.bottom, 'side panel beside the picture');
    else assert.ok(aside.top >= picture.bottom, 'side panel below the picture');
    // The log under the picture; beside the side panel it fills the
    // window's height, leaving no empty band under the picture.
    const { log } = seen;
    assert.ok(log.top >= picture.bottom && log.left >= picture.left - 1 && log.right <= (arrangement === 'beside' ? aside.left : width),
      `log under the picture: ${JSON.stringify(log)}`);
    if (arrangement === 'beside') assert.ok(height - log.bottom <= 16 && log.height >= 150, `log to the window's bottom: ${JSON.stringify(log)}`);
    assert.ok(aside.width >= 440, `side panel ${aside.width} px wide`);
    for (const { name, words, lines } of seen.names) {
      assert.ok(lines <= Math.ceil(words / 3), `"${name}" wraps into ${lines} lines`);
    }
    // Every key event's number whole, in the list's box, newest first.
    assert.ok(seen.numbers.length >= 21);
    const total = (await live()).keyEvents;
    seen.numbers.forEach(({ value, text, box, scroll, client }, i) => {
      assert.equal(value, total - i);
      assert.equal(text, `${total - i}.`);
      assert.ok(box.left >= seen.list.left && box.right <= seen.list.right && scroll <= client, `number ${text} clipped: ${JSON.stringify(box)}`);
    });

    fs.mkdirSync(screenshots, { recursive: true });
    await page.evaluate(() => document.querySelector('aside').scrollTo(0, 0));
    const shot = path.join(screenshots, `serve_page_${width}x${height}.png`);
    await page.screenshot({ path: shot });
    assert.ok(fs.statSync(shot).size > 10000);
  });
}

test('the screenshot and the saved picture are kept', async () => {
  await resize(1366, 768);
  fs.mkdirSync(screenshots, { recursive: true });
  await page.locator('#hotspots').check();
  await page.evaluate(() => document.querySelector('aside').scrollTo(0, 0));
  await showConsole(51, true);
  // The tooltip of the tank selector's top click area in the picture.
  const selector = gaugeOf(await state(), 'Velmar_Tavrin!Fuel Tank Switch');
  const top = await at(selector.x + 56 + 8, selector.y + 8 + 8);
  await page.mouse.move(top.x, top.y);
  await until('the tooltip', () => page.locator('#tooltip').isVisible());
  const shot = path.join(screenshots, 'serve_page.png');
  await page.screenshot({ path: shot, fullPage: true });
  assert.ok(fs.statSync(shot).size > 10000);
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#save').click()]);
  const saved = path.join(screenshots, 'serve_picture.png');
  await download.saveAs(saved);
  assert.equal(fs.readFileSync(saved).subarray(1, 4).toString(), 'PNG');
  assert.deepEqual(pageErrors, []);
});

test('Ctrl-C stops the server cleanly', async () => {
  const exited = new Promise((resolve) => server.on('exit', (code, signal) => resolve({ code, signal })));
  server.kill('SIGINT');
  const result = await Promise.race([exited, new Promise((resolve) => setTimeout(() => resolve('still running'), 10000))]);
  assert.deepEqual(result, { code: 0, signal: null });
  assert.match(serverOutput, /interrupted, stopping/);
  assert.match(serverOutput, /panelhost serve: stopped/);
});

// A server of its own on a layout file that the test edits as a designer
// would; the modules are the built ones, left as they are.
describe('serve follows its layout file', () => {
  let layoutFolder;
  let layoutServer;
  let layoutOutput = '';
  let layoutPage;
  const mainWindow = '[Window00]\nsize_mm=400,300\ngauge00=Velmar_Tavrin!Fuel Tank Switch, 10, 10\n';
  const layoutFile = () => path.join(layoutFolder, 'panel.cfg');
  function writeLayout(text) {
    const file = layoutFile();
    const was = fs.existsSync(file) ? fs.statSync(file).mtimeMs : Date.now();
    fs.writeFileSync(file, text);
    const later = new Date(Math.max(Date.now(), was) + 2000);
    fs.utimesSync(file, later, later);
  }
  const shown = () => layoutPage.evaluate(() => window.panelLive.state?.gauges.map((g) => g.reference) ?? []);

  before(async () => {
    layoutFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'panelhost-browser-layout-'));
    writeLayout(mainWindow);
    layoutServer = spawn(panelhost, ['--modules', modules, 'serve', '--port', '0', '--layout', layoutFile()],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    layoutServer.stdout.on('data', (data) => { layoutOutput += data; });
    layoutServer.stderr.on('data', (data) => { layoutOutput += data; });
    const address = await until('the server to start', () => layoutOutput.match(/http:\/\/127\.0\.0\.1:\d+\//)?.[0], 60);
    layoutPage = await browser.newPage({ viewport: { width: 1400, height: 900 } });
    layoutPage.on('pageerror', (error) => pageErrors.push(String(error)));
    await layoutPage.goto(address);
    await until('the first state', async () => (await shown()).length === 1);
  });

  after(() => {
    if (layoutServer && layoutServer.exitCode === null) layoutServer.kill('SIGKILL');
    if (layoutFolder) fs.rmSync(layoutFolder, { recursive: true, force: true });
  });

  test('an edited layout is on the page within seconds with the variables kept; a broken one is shown and the last good one stays', async () => {
    const tankValue = layoutPage.locator('tr[data-variable-id="307"] td.value');
    const box = layoutPage.locator('tr[data-variable-id="307"] input.number');
    await box.fill('3');
    await box.press('Enter');
    await until('variable 307 to read 3', async () => (await tankValue.textContent()) === '3');

    writeLayout(`${mainWindow}gauge01=Velmar_Tavrin!Fuel, 200, 10\n`);
    const edited = Date.now();
    await until('the edited layout', async () => (await shown()).length === 2, 10);
    assert.ok(Date.now() - edited < 5000, `taken after ${Date.now() - edited} ms`);
    assert.deepEqual(await shown(), ['Velmar_Tavrin!Fuel Tank Switch', 'Velmar_Tavrin!Fuel']);
    assert.equal(await tankValue.textContent(), '3', 'variables kept');
    assert.match(layoutOutput, /reloaded .*panel\.cfg: variables, windows and pause kept/);
    assert.ok(!(await layoutPage.locator('#layout-problem').isVisible()));

    writeLayout(`${mainWindow}gauge01=Velmar_Tavrin!Fuel Gauge, 200, 10\n`);
    await until('the refusal on the page', async () => (await layoutPage.locator('#layout-problem').isVisible()) &&
      (await layoutPage.locator('#layout-problem').textContent()).includes('panel.cfg:4'), 10);
    assert.match(layoutOutput, /panel\.cfg changed but was not loaded; the last good layout stays: .*panel\.cfg:4: /);
    assert.deepEqual(await shown(), ['Velmar_Tavrin!Fuel Tank Switch', 'Velmar_Tavrin!Fuel'], 'the last good layout stays');

    writeLayout(mainWindow);
    await until('the good layout again, the problem gone', async () => (await shown()).length === 1 &&
      !(await layoutPage.locator('#layout-problem').isVisible()), 10);
    assert.equal(await tankValue.textContent(), '3');
    assert.deepEqual(pageErrors, []);
  });
});
