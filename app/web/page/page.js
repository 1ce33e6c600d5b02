'use strict';
// The live page: everything comes from /events (relative, so a tablet asks the machine it
// loaded the page from); text is only ever set as text, never parsed as HTML.

const HISTORY_SHOWN = 100;
const RETRY_MS = 3000;

const view = {
  live: document.getElementById('live'),
  status: document.getElementById('status'),
  flight: document.getElementById('flight'),
  line: document.getElementById('line'),
  age: document.getElementById('age'),
  radar: document.getElementById('radar'),
  history: document.getElementById('history'),
  speak: document.getElementById('speak'),
  speechNote: document.getElementById('speech-note'),
};

let history = [];  // newest first, each with receivedAt in this browser's clock
let radar = null;
let source = null;
let retry = null;
let speaking = false;
let wakeLock = null;

function ageText(ms) {
  const s = Math.max(0, Math.floor(ms / 1000));
  if (s < 5) return 'just now';
  if (s < 60) return s + ' s ago';
  const m = Math.floor(s / 60);
  if (m < 60) return m + ' min ago';
  return Math.floor(m / 60) + ' h ' + (m % 60) + ' min ago';
}

function showAges() {
  const now = Date.now();
  view.age.textContent = history.length ? ageText(now - history[0].receivedAt) : '';
  for (const item of view.history.children) {
    item.firstChild.textContent = ageText(now - Number(item.dataset.at));
  }
}

function historyItem(a) {
  const item = document.createElement('li');
  item.dataset.at = String(a.receivedAt);
  const when = document.createElement('span');
  when.className = 'when';
  const text = document.createElement('span');
  text.textContent = a.text;
  item.append(when, text);
  return item;
}

function showHistory() {
  view.line.textContent = history.length ? history[0].text : 'No landmark announced yet';
  view.line.lang = history.length ? history[0].language || 'en' : 'en';
  view.history.replaceChildren(...history.slice(1).map(historyItem));
  showAges();
}

function addAnnouncement(a) {
  a.receivedAt = Date.now() - (a.ageMs || 0);
  history.unshift(a);
  history.length = Math.min(history.length, HISTORY_SHOWN);
  view.line.textContent = a.text;
  view.line.lang = a.language || 'en';
  if (history.length > 1) {
    view.history.prepend(historyItem(history[1]));
    while (view.history.children.length > HISTORY_SHOWN - 1) view.history.lastChild.remove();
  }
  showAges();
  say(a.spoken || a.text, a.language);
}

function showStatus(status) {
  view.status.textContent = status && status.text ? status.text : '';
}

function showFlight() {
  if (!radar) {
    view.flight.textContent = '';
    return;
  }
  const p = radar.position;
  const heading = ((Math.round(p.trueHeading) % 360) + 360) % 360 || 360;
  view.flight.textContent = Math.round(p.altitudeFt).toLocaleString('en-US') + ' ft · ' +
      String(heading).padStart(3, '0') + '° true';
}

// The picture comes drawn by the program in its own square; it is only scaled here.
function drawRadar() {
  const canvas = view.radar;
  const css = canvas.getBoundingClientRect().width;
  if (css === 0) return;
  const pixels = Math.round(css * (window.devicePixelRatio || 1));
  if (canvas.width !== pixels) {
    canvas.width = pixels;
    canvas.height = pixels;
  }
  const g = canvas.getContext('2d');
  g.setTransform(1, 0, 0, 1, 0, 0);
  if (!radar) {
    g.fillStyle = '#102018';
    g.fillRect(0, 0, pixels, pixels);
    g.fillStyle = '#7fa08c';
    g.font = Math.round(pixels / 24) + 'px system-ui, sans-serif';
    g.textAlign = 'center';
    g.fillText('Waiting for the first position', pixels / 2, pixels / 2);
    return;
  }
  const p = radar.picture;
  const k = pixels / p.side;
  g.setTransform(k, 0, 0, k, 0, 0);
  const line = 1 / Math.max(1, k / 1.5);
  g.fillStyle = p.palette.background;
  g.fillRect(0, 0, p.side, p.side);
  if (p.shade) {
    polygon(g, p.shade);
    g.fillStyle = p.palette.shade;
    g.fill();
  }
  if (p.map) drawMap(g, p, line);
  g.strokeStyle = p.palette.ring;
  g.lineWidth = line;
  for (const ring of p.rings) {
    g.beginPath();
    g.arc(p.centre[0], p.centre[1], ring.radius, 0, 2 * Math.PI);
    g.stroke();
  }
  g.beginPath();
  for (const [from, to] of p.clockMarks) {
    g.moveTo(from[0], from[1]);
    g.lineTo(to[0], to[1]);
  }
  g.stroke();
  g.font = '11px system-ui, sans-serif';
  for (const ring of p.rings) text(g, ring.label, p.palette.text);
  for (const mark of p.marks) {
    g.fillStyle = mark.colour;
    if (mark.outline) {
      polygon(g, mark.outline);
    } else {
      g.beginPath();
      g.arc(mark.at[0], mark.at[1], mark.radius, 0, 2 * Math.PI);
    }
    g.fill();
  }
  if (p.highlightRadius !== null && p.marks.length) {
    const last = p.marks[p.marks.length - 1];
    g.strokeStyle = p.palette.highlight;
    g.lineWidth = 1.5 * line;
    g.beginPath();
    g.arc(last.at[0], last.at[1], p.highlightRadius, 0, 2 * Math.PI);
    g.stroke();
  }
  if (p.nameLeader) {
    g.strokeStyle = p.palette.highlight;
    g.lineWidth = line;
    g.beginPath();
    g.moveTo(p.nameLeader[0][0], p.nameLeader[0][1]);
    g.lineTo(p.nameLeader[1][0], p.nameLeader[1][1]);
    g.stroke();
  }
  aircraft(g, p);
  if (p.name) {
    g.font = '600 12px system-ui, sans-serif';
    text(g, p.name, p.palette.text);
  }
}

// Under the marks: towns, then lakes, then the lines, each in its layer's muted colour.
function drawMap(g, p, line) {
  for (const layer of ['urban', 'lakes']) {
    g.fillStyle = p.palette[layer];
    for (const area of p.map[layer]) {
      polygon(g, area);
      g.fill();
    }
  }
  g.lineWidth = line;
  g.lineJoin = 'round';
  for (const layer of ['rivers', 'borders', 'coast']) {
    g.strokeStyle = p.palette[layer];
    g.beginPath();
    for (const points of p.map[layer]) {
      points.forEach(([x, y], i) => (i ? g.lineTo(x, y) : g.moveTo(x, y)));
    }
    g.stroke();
  }
}

function polygon(g, points) {
  g.beginPath();
  points.forEach(([x, y], i) => (i ? g.lineTo(x, y) : g.moveTo(x, y)));
  g.closePath();
}

function text(g, t, colour) {
  if (!t.text) return;
  g.textAlign = t.align === 'right' ? 'right' : 'left';
  g.textBaseline = 'middle';
  // A dark edge keeps the words readable over the marks on a small screen.
  g.lineJoin = 'round';
  g.lineWidth = 3;
  g.strokeStyle = 'rgba(16, 32, 24, 0.85)';
  g.strokeText(t.text, t.at[0], t.at[1]);
  g.fillStyle = colour;
  g.fillText(t.text, t.at[0], t.at[1]);
}

// The aircraft at the centre, nose up, drawn over the landmarks.
function aircraft(g, p) {
  const [x, y] = p.centre;
  const s = p.side / 60;
  g.fillStyle = p.palette.text;
  g.strokeStyle = p.palette.background;
  g.lineWidth = s / 3;
  g.beginPath();
  g.moveTo(x, y - 2 * s);
  g.lineTo(x + 1.4 * s, y + 1.6 * s);
  g.lineTo(x, y + 0.9 * s);
  g.lineTo(x - 1.4 * s, y + 1.6 * s);
  g.closePath();
  g.stroke();
  g.fill();
}

function applyState(state) {
  showStatus(state.status);
  history = state.history.map((a) => ({...a, receivedAt: Date.now() - (a.ageMs || 0)}));
  radar = state.radar;
  showHistory();
  showFlight();
  drawRadar();
}

function setLive(on) {
  view.live.textContent = on ? 'Live' : 'Reconnecting…';
  view.live.classList.toggle('off', !on);
}

function connect() {
  clearTimeout(retry);
  if (source) source.close();
  source = new EventSource('events');
  source.addEventListener('state', (e) => {
    setLive(true);
    applyState(JSON.parse(e.data));
  });
  source.addEventListener('announcement', (e) => addAnnouncement(JSON.parse(e.data)));
  source.addEventListener('status', (e) => showStatus(JSON.parse(e.data)));
  source.addEventListener('radar', (e) => {
    radar = JSON.parse(e.data);
    showFlight();
    drawRadar();
  });
  source.onerror = () => {
    setLive(false);
    // The browser retries a dropped stream by itself, but gives up on a refusal (the program
    // busy, or a page of another server on the port while it restarts): start over then.
    if (source.readyState === EventSource.CLOSED) retry = setTimeout(connect, RETRY_MS);
  };
}

// Speech on a phone needs a tap to start it; the tap also asks to keep the screen on. The browser
// picks a voice of the line's language when the device has one.
function say(words, language) {
  if (!speaking || !('speechSynthesis' in window)) return;
  const utterance = new SpeechSynthesisUtterance(words);
  utterance.lang = language || 'en';
  window.speechSynthesis.speak(utterance);
}

const MAY_GO_DARK = 'The screen may go dark: keep it on in the device\'s settings';

// Browsers keep the screen on only for a secure page (127.0.0.1 and localhost count as one).
async function keepAwake() {
  if (!speaking || document.visibilityState !== 'visible') return;
  if (!('wakeLock' in navigator)) {
    view.speechNote.textContent = MAY_GO_DARK;
    return;
  }
  try {
    wakeLock = await navigator.wakeLock.request('screen');
  } catch (e) {
    view.speechNote.textContent = MAY_GO_DARK;
  }
}

function toggleSpeech() {
  if (!('speechSynthesis' in window)) {
    view.speechNote.textContent = 'This browser cannot speak';
    return;
  }
  speaking = !speaking;
  view.speak.setAttribute('aria-pressed', String(speaking));
  view.speechNote.textContent = '';
  window.speechSynthesis.cancel();
  if (speaking) {
    window.speechSynthesis.speak(new SpeechSynthesisUtterance('Speech on'));
    keepAwake();
  } else if (wakeLock) {
    wakeLock.release();
    wakeLock = null;
  }
}

function setScale(scale) {
  scale = Math.min(2.5, Math.max(0.7, Math.round(scale * 10) / 10));
  document.documentElement.style.setProperty('--scale', String(scale));
  try {
    localStorage.setItem('lumeridan.scale', String(scale));
  } catch (e) {
    // Private windows may refuse storage; the size then lasts as long as the page.
  }
  return scale;
}

function savedScale() {
  try {
    return Number(localStorage.getItem('lumeridan.scale')) || 1;
  } catch (e) {
    return 1;
  }
}

// The page's one request that does something: the next line now. The answer comes as any line
// does, through /events; only a refusal is said here.
async function ask() {
  const note = document.getElementById('ask-note');
  note.textContent = '';
  try {
    const reply = await fetch('api/ask', {
      method: 'POST',
      headers: {'Content-Type': 'application/json'},
      cache: 'no-store',
    });
    if (reply.status === 429) {
      note.textContent = 'Once a second at most';
    } else if (!reply.ok) {
      note.textContent = 'Not asked';
    }
  } catch (e) {
    note.textContent = 'Not asked: no connection to the program';
  }
}

let scale = setScale(savedScale());
document.getElementById('smaller').addEventListener('click', () => {
  scale = setScale(scale - 0.1);
  drawRadar();
});
document.getElementById('larger').addEventListener('click', () => {
  scale = setScale(scale + 0.1);
  drawRadar();
});
view.speak.addEventListener('click', toggleSpeech);
document.getElementById('ask').addEventListener('click', ask);
document.addEventListener('visibilitychange', keepAwake);
window.addEventListener('resize', drawRadar);
setInterval(showAges, 1000);
drawRadar();
connect();
