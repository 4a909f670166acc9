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
    picture.width = overlay.width = state.width;
    picture.height = overlay.height = state.height;
  }
  showWarnings(state);
  showWindows(state);
  showVariables(state);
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

function drawHotspots() {
  const pen = overlay.getContext('2d');
  pen.clearRect(0, 0, overlay.width, overlay.height);
  if (!hotspotsBox.checked || !live.state) return;
  pen.font = '10px sans-serif';
  pen.lineWidth = 1;
  for (const spot of live.state.hotspots) {
    pen.strokeStyle = spot.parent ? 'rgba(255,190,40,0.9)' : 'rgba(60,230,255,0.9)';
    pen.strokeRect(spot.x + 0.5, spot.y + 0.5, Math.max(0, spot.width - 1), Math.max(0, spot.height - 1));
    if (!spot.parent || spot.width < 56) continue;  // a label only where it fits
    pen.fillStyle = 'rgba(255,190,40,0.9)';
    pen.fillText(spot.label, spot.x + 2, spot.y + 10);
  }
}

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
    const item = document.createElement('li');
    item.textContent = `${event.hex}${event.name ? ` ${event.name}` : ''} value ${event.value}: ${event.answer}`;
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
      tooltip.textContent = lines.join('\n');
      tooltip.style.left = `${client.x + 14}px`;
      tooltip.style.top = `${client.y + 14}px`;
      tooltip.hidden = false;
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
  const box = document.getElementById('stage').getBoundingClientRect();
  hover(panelPoint(event), { x: event.clientX - box.left, y: event.clientY - box.top });
});
picture.addEventListener('mouseleave', () => { tooltip.hidden = true; });

loadState().then(connect).catch((error) => say(`the panel could not be read: ${error}`, 'error'));
