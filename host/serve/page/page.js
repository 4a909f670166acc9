// The live panel page: draws the pictures the server streams, sends the
// mouse to the gauges, and shows and sets the host variables.
'use strict';

const picture = document.getElementById('picture');
const overlay = document.getElementById('overlay');
const tooltip = document.getElementById('tooltip');
const statusLine = document.getElementById('status');
const pauseButton = document.getElementById('pause');
const stepButton = document.getElementById('step');
const hotspotsBox = document.getElementById('hotspots');
const context = picture.getContext('2d');

// What the page has drawn and heard, for people and for tests.
const live = {
  generation: 0, updates: 0, patches: 0, reloads: 0, paused: false,
  messages: [], keyEvents: [], state: null, stateGeneration: -1,
  scale: 1, stacked: false,
};
window.panelLive = live;

function say(text, level) {
  statusLine.textContent = text;
  statusLine.className = level || '';
}

async function call(method, path, body) {
  const options = { method, headers: {} };
  if (body !== undefined) {
    options.headers['Content-Type'] = 'application/json';
    options.body = JSON.stringify(body);
  }
  const response = await fetch(path, options);
  const answer = await response.json().catch(() => ({ error: `answer ${response.status} is not JSON` }));
  if (!response.ok) {
    say(answer.error || `refused (${response.status})`, 'error');
    throw new Error(answer.error);
  }
  return answer;
}

// --- The panel's shape -------------------------------------------------------

async function loadState() {
  const state = await call('GET', '/api/state');
  live.state = state;
  live.stateGeneration = state.state_generation;
  document.getElementById('layout').textContent = state.layout;
  // An edited layout that was refused: the last good one runs meanwhile.
  const problem = document.getElementById('layout-problem');
  problem.hidden = !state.layout_problem;
  problem.textContent = state.layout_problem ? `layout not loaded, the last good one runs: ${state.layout_problem}` : '';
  if (picture.width !== state.width || picture.height !== state.height) {
    picture.width = state.width;
    picture.height = state.height;
  }
  showWarnings(state);
  showWindows(state);
  showVariables(state);
  fitPicture();
  drawHotspots();
  setPaused(state.paused);
}

// What `panelhost check` would say of this panel, a line each.
function showWarnings(state) {
  const list = document.getElementById('warnings');
  list.replaceChildren(...(state.warnings || []).map((text) => {
    const item = document.createElement('li');
    item.textContent = text;
    return item;
  }));
  document.getElementById('warnings-section').hidden = !list.children.length;
}

function showWindows(state) {
  const holder = document.getElementById('windows');
  holder.replaceChildren();
  for (const window_ of state.windows) {
    if (window_.id === undefined) continue;
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.windowId = window_.id;
    button.dataset.shown = window_.shown;
    button.textContent = window_.placed
      ? `${window_.title} (${window_.id}): ${window_.shown ? 'shown' : 'hidden'}`
      : `${window_.title}: ${window_.open ? 'open' : 'closed'} (not placed by this layout)`;
    button.addEventListener('click', () => call('POST', '/api/window', { id: window_.id }).catch(() => {}));
    holder.append(button);
  }
  if (!holder.children.length) holder.textContent = 'none in this layout';
}

function showVariables(state) {
  const body = document.querySelector('#variables tbody');
  body.replaceChildren();
  for (const variable of state.variables) {
    const row = document.createElement('tr');
    row.dataset.variableId = variable.id;
    const id = document.createElement('td');
    id.textContent = variable.id;
    const name = document.createElement('td');
    name.className = 'name';
    name.textContent = variable.name + (variable.unit ? ` [${variable.unit}]` : '') +
      (variable.integer_coded ? ' (integer-coded)' : '');
    const controls = document.createElement('td');
    controls.className = 'set';
    const value = document.createElement('td');
    value.className = 'value';
    value.textContent = variable.text;
    const number = document.createElement('input');
    number.type = 'number';
    number.className = 'number';
    number.value = variable.text;
    const send = (text) => {
      const parsed = variable.integer_coded ? Number(text) : (['nan', 'inf', '-inf'].includes(text) ? text : Number(text));
      if (text.trim() === '' || (typeof parsed === 'number' && Number.isNaN(parsed))) {
        say(`variable ${variable.id}: "${text}" is not a number`, 'error');
        return;
      }
      call('POST', '/api/variable', { id: variable.id, value: parsed })
        .then((answer) => say(`set ${answer.id} (${answer.name}) = ${answer.set.text}`))
        .catch(() => {});
    };
    if (variable.integer_coded) {
      number.step = '1';
      number.min = '0';
    } else {
      number.step = 'any';
      const slider = document.createElement('input');
      slider.type = 'range';
      slider.className = 'slider';
      slider.min = variable.low;
      slider.max = variable.high;
      slider.step = (variable.high - variable.low) / 1000 || 'any';
      slider.value = typeof variable.value === 'number' ? variable.value : variable.low;
      slider.addEventListener('input', () => send(slider.value));
      controls.append(slider, ' ');
    }
    number.addEventListener('change', () => send(number.value));
    controls.append(number);
    row.append(id, name, controls, value);
    body.append(row);
  }
}

function showVariableValues(values) {
  for (const [id, value] of Object.entries(values)) {
    const row = document.querySelector(`#variables tr[data-variable-id="${id}"]`);
    if (!row) continue;
    row.querySelector('td.value').textContent = value.text;
    const slider = row.querySelector('input.slider');
    if (slider && document.activeElement !== slider && typeof value.value === 'number') slider.value = value.value;
    const number = row.querySelector('input.number');
    if (document.activeElement !== number) number.value = value.text;
  }
}

// The overlay has the screen's pixels, not the panel's, so its lines stay
// sharp on a scaled picture. Labels sit where the server placed them (the
// rule `render --hotspots` follows, in panel pixels), scaled with the
// picture; on a picture shown too small for their type, only the hover
// tells.
function drawHotspots() {
  const pen = overlay.getContext('2d');
  pen.clearRect(0, 0, overlay.width, overlay.height);
  if (!hotspotsBox.checked || !live.state) return;
  const ratio = window.devicePixelRatio || 1;
  const across = overlay.width / picture.width;
  const down = overlay.height / picture.height;
  pen.lineWidth = 1;
  const colour = (spot) => (spot.parent ? 'rgba(255,190,40,0.9)' : 'rgba(60,230,255,0.9)');
  for (const spot of live.state.hotspots) {
    const left = Math.round(spot.x * across);
    const top = Math.round(spot.y * down);
    const width = Math.round((spot.x + spot.width) * across) - left;
    const height = Math.round((spot.y + spot.height) * down) - top;
    pen.strokeStyle = colour(spot);
    pen.strokeRect(left + 0.5, top + 0.5, Math.max(0, width - 1), Math.max(0, height - 1));
  }
  for (const spot of live.state.hotspots) {
    const label = spot.label_box;
    if (!label || label.font_size * down < 5 * ratio) continue;
    pen.fillStyle = 'rgba(0,0,0,0.9)';
    pen.fillRect(label.x * across, label.y * down, label.width * across, label.height * down);
    pen.font = `bold ${label.font_size * down}px "DejaVu Sans", sans-serif`;
    pen.fillStyle = colour(spot);
    pen.fillText(label.text, label.text_x * across, label.baseline * down);
  }
}

// --- The picture's size on the screen ----------------------------------------

// The picture is shown whole and never larger than its own pixels: beside
// the side panel, in the room the side panel's narrowest leaves, or above
// it when that room would show the picture at less than half its size and
// the whole width shows more of it. Either way it fits the window's height;
// beside the side panel it leaves room under it for the log (--log-min),
// and the column of picture and log takes the window's height, the log
// filling what the picture leaves. The mouse follows through panelPoint,
// which scales back.
const main = document.querySelector('main');
const aside = document.querySelector('aside');
const column = document.getElementById('panel-column');

function fitPicture() {
  const room = getComputedStyle(main);
  const gap = parseFloat(room.columnGap) || 0;
  const across = parseFloat(room.paddingLeft) + parseFloat(room.paddingRight);
  const down = parseFloat(room.paddingTop) + parseFloat(room.paddingBottom);
  const sideMin = parseFloat(room.getPropertyValue('--side-min')) || 0;
  const logRoom = (parseFloat(room.getPropertyValue('--log-min')) || 0) +
    (parseFloat(getComputedStyle(column).rowGap) || 0);
  const height = window.innerHeight - (main.getBoundingClientRect().top + window.scrollY) - down;
  const fit = (width, tall) => Math.max(0.1, Math.min(1, width / picture.width, tall / picture.height));
  // Chosen on the window's whole width, so a scroll bar coming or going
  // cannot flip the choice back and forth.
  const beside = fit(window.innerWidth - across - gap - sideMin, height - logRoom);
  const stacked = beside < 0.5 && fit(window.innerWidth - across, height) > beside;
  main.classList.toggle('stacked', stacked);
  const width = document.documentElement.clientWidth - across - (stacked ? 0 : gap + sideMin);
  const scale = fit(width, stacked ? height : height - logRoom);
  const shown = { width: Math.round(picture.width * scale), height: Math.round(picture.height * scale) };
  column.style.width = stacked ? '' : `${shown.width}px`;
  column.style.height = stacked ? '' : `${Math.max(height, shown.height + logRoom)}px`;
  for (const canvas of [picture, overlay]) {
    canvas.style.width = `${shown.width}px`;
    canvas.style.height = `${shown.height}px`;
  }
  // Sharp where each panel pixel covers whole screen pixels, smooth where a
  // fraction of the picture's pixels would be dropped or doubled unevenly.
  const ratio = window.devicePixelRatio || 1;
  picture.style.imageRendering = Number.isInteger(scale * ratio) ? 'pixelated' : 'auto';
  aside.style.maxHeight = stacked ? '' : `${Math.max(height, 200)}px`;
  live.scale = scale;
  live.stacked = stacked;
  const backing = { width: Math.round(shown.width * ratio), height: Math.round(shown.height * ratio) };
  if (overlay.width !== backing.width || overlay.height !== backing.height) {
    overlay.width = backing.width;
    overlay.height = backing.height;
    drawHotspots();
  }
}

window.addEventListener('resize', fitPicture);
// Whatever sits above the panel (the header, when its line wraps) moves it.
const watchAbove = new ResizeObserver(fitPicture);
for (let element = main.previousElementSibling; element; element = element.previousElementSibling) watchAbove.observe(element);

// --- The stream --------------------------------------------------------------

let drawing = Promise.resolve();

function decode(png) {
  const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
  return createImageBitmap(new Blob([bytes], { type: 'image/png' }));
}

function applyUpdate(update) {
  // Pictures are decoded in parallel and drawn in the order they came.
  const images = Promise.all([
    update.whole ? decode(update.whole) : null,
    ...update.patches.map((patch) => decode(patch.png)),
  ]);
  drawing = drawing.then(async () => {
    const [whole, ...patches] = await images;
    if (whole) context.drawImage(whole, 0, 0);
    update.patches.forEach((patch, i) => context.drawImage(patches[i], patch.x, patch.y));
    live.patches += update.patches.length;
    live.generation = update.generation;
    live.updates += 1;
    picture.dataset.generation = update.generation;
  }).catch((error) => say(`a picture could not be drawn: ${error}`, 'error'));

  if (update.variables) showVariableValues(update.variables);
  const keys = document.getElementById('keys');
  for (const event of update.key_events) {
    live.keyEvents.push(event);
    // Numbered from the session's first event, newest on top.
    const item = document.createElement('li');
    item.value = live.keyEvents.length;
    const number = document.createElement('span');
    number.className = 'number';
    number.textContent = `${live.keyEvents.length}.`;
    const text = document.createElement('span');
    text.textContent = `${event.hex}${event.name ? ` ${event.name}` : ''} value ${event.value}: ${event.answer}`;
    item.append(number, text);
    keys.prepend(item);
  }
  while (keys.children.length > 100) keys.lastChild.remove();
  const list = document.getElementById('messages');
  for (const message of update.messages) {
    live.messages.push(message);
    const item = document.createElement('li');
    item.className = message.level;
    item.textContent = message.text;
    list.prepend(item);
    say(message.text, message.level);
  }
  live.reloads = update.reloads;
  if (update.paused !== live.paused) setPaused(update.paused);
  if (update.state_generation !== live.stateGeneration) loadState().catch(() => {});
}

function connect() {
  const stream = new EventSource('/events');
  stream.addEventListener('open', () => say('live'));
  stream.addEventListener('update', (event) => applyUpdate(JSON.parse(event.data)));
  stream.addEventListener('error', () => say('connection lost; trying again…', 'error'));
}

// --- Controls ----------------------------------------------------------------

function setPaused(paused) {
  live.paused = paused;
  pauseButton.textContent = paused ? 'Run' : 'Pause';
  stepButton.disabled = !paused;
}

pauseButton.addEventListener('click', () => call('POST', '/api/pause', { paused: !live.paused }).then((a) => setPaused(a.paused)).catch(() => {}));
stepButton.addEventListener('click', () => call('POST', '/api/step', {}).catch(() => {}));
hotspotsBox.addEventListener('change', drawHotspots);

// --- The mouse ---------------------------------------------------------------

function panelPoint(event) {
  const box = picture.getBoundingClientRect();
  return {
    x: Math.floor(((event.clientX - box.left) * picture.width) / box.width),
    y: Math.floor(((event.clientY - box.top) * picture.height) / box.height),
  };
}

// Mouse events go out one at a time, in order; of drags waiting their turn
// only the newest is kept.
const queue = [];
let sending = false;

function sendMouse(action, point) {
  const last = queue[queue.length - 1];
  if (action === 'drag' && last && last.action === 'drag') queue.pop();
  queue.push({ action, x: point.x, y: point.y });
  if (!sending) pump();
}

async function pump() {
  sending = true;
  while (queue.length) {
    const event = queue.shift();
    try {
      const answer = await call('POST', '/api/mouse', event);
      if (event.action !== 'drag' && event.action !== 'release') {
        if (answer.gauge === null) say(answer.message);
        else say(`${event.action} ${answer.gauge} at (${answer.point}): ${answer.handled ? `row ${answer.row}, handler returned ${answer.result}` : answer.message}`);
      }
    } catch (error) {
      // said already
    }
  }
  sending = false;
}

let dragging = false;

picture.addEventListener('mousedown', (event) => {
  event.preventDefault();
  if (event.button === 0) {
    dragging = true;
    tooltip.hidden = true;
    sendMouse('press', panelPoint(event));
  } else if (event.button === 2) {
    sendMouse('right', panelPoint(event));
  }
});
picture.addEventListener('contextmenu', (event) => event.preventDefault());
window.addEventListener('mousemove', (event) => {
  if (dragging) sendMouse('drag', panelPoint(event));
});
window.addEventListener('mouseup', (event) => {
  if (event.button !== 0 || !dragging) return;
  dragging = false;
  sendMouse('release', panelPoint(event));
});

// Hover: the row's tooltip and cursor, asking one at a time.
let hovering = false;
let hoverAgain = null;

// Beside the pointer, on the side where it stays inside the window.
function placeTooltip(client) {
  tooltip.hidden = false;
  const box = tooltip.getBoundingClientRect();
  const room = document.documentElement;
  let left = client.x + 14;
  let top = client.y + 14;
  if (left + box.width > room.clientWidth) left = Math.max(0, client.x - 14 - box.width);
  if (top + box.height > room.clientHeight) top = Math.max(0, client.y - 14 - box.height);
  tooltip.style.left = `${left}px`;
  tooltip.style.top = `${top}px`;
}

async function hover(point, client) {
  if (hovering) {
    hoverAgain = [point, client];
    return;
  }
  hovering = true;
  try {
    const answer = await call('GET', `/api/hover?x=${point.x}&y=${point.y}`);
    picture.style.cursor = answer.cursor;
    if (answer.gauge === null || dragging) {
      tooltip.hidden = true;
    } else {
      const lines = [answer.gauge];
      if (answer.help_id) lines.push(`help id ${answer.help_id}`);
      if (answer.row !== undefined) lines.push(`mouse row ${answer.row}, flags ${answer.mouse_flags}, cursor ${answer.cursor_number}`);
      if (answer.key_event) lines.push(`sends key event ${answer.key_event}`);
      if (answer.does) lines.push(answer.does);
      tooltip.textContent = lines.join('\n');
      placeTooltip(client);
    }
  } catch (error) {
    // said already
  }
  hovering = false;
  if (hoverAgain) {
    const [nextPoint, nextClient] = hoverAgain;
    hoverAgain = null;
    hover(nextPoint, nextClient);
  }
}

picture.addEventListener('mousemove', (event) => {
  if (dragging) return;
  hover(panelPoint(event), { x: event.clientX, y: event.clientY });
});
picture.addEventListener('mouseleave', () => { tooltip.hidden = true; });

loadState().then(connect).catch((error) => say(`the panel could not be read: ${error}`, 'error'));
