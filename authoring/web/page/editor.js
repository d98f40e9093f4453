// The route editor: the page edits the route (a plain object, written as route.json), asks the
// server to check every change, and shows each problem beside the field it concerns.
'use strict';

const token = new URLSearchParams(location.search).get('token') || '';
let route = null;
let pictures = [];
let kinds = [];
let extras = [];
let selected = 0;
let problems = [];
let ratings = {}; // sign path -> rating answer
let checkTimer = null;
let checkSerial = 0;

// Which members each kind of step uses, besides name, kind, sign, timeLimit and map.
const KIND_FIELDS = {
  question: ['question', 'lead', 'cards', 'right', 'wrong', 'rightReaction', 'wrongReaction'],
  typed: ['question', 'answer', 'prompt', 'placeholder', 'right', 'wrong'],
  picture: ['question', 'prompt', 'pictures', 'right', 'wrong'],
  puzzle: ['question', 'puzzlePicture', 'puzzleSize', 'right', 'wrong'],
  artefact: ['message', 'picture', 'caption', 'goal', 'goalSound', 'next'],
  waypoint: ['text', 'next'],
  final: ['text', 'message'],
};
const COMMON = ['name', 'kind', 'sign', 'timeLimit', 'map', 'onMap'];

async function api(method, path, body, type) {
  const response = await fetch(path, {
    method,
    headers: {'X-Zandor-Token': token, 'Content-Type': type || 'application/json'},
    body,
  });
  const answer = await response.json();
  if (!response.ok)
    throw new Error(answer.error || response.statusText);
  return answer;
}

// The route as written to route.json; a lead card left empty is no lead card (the theme's shows).
function routeText() {
  return JSON.stringify(route, (key, value) =>
    key === 'lead' && value && Object.values(value).every(v => v === '') ? undefined : value, 2) + '\n';
}

// ---- small builders of form fields; each field carries the JSON Pointer of what it edits.

function el(tag, attrs, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs || {})) {
    if (k === 'ptr') e.dataset.ptr = v;
    else if (k.startsWith('on')) e.addEventListener(k.slice(2), v);
    else e.setAttribute(k, v);
  }
  for (const c of children) e.append(c);
  return e;
}

function setMember(obj, key, value) {
  if (value === '' || value === undefined || (typeof value === 'number' && Number.isNaN(value))) delete obj[key];
  else obj[key] = value;
}

function textField(label, obj, key, ptr, opts = {}) {
  const input = opts.multiline ? el('textarea', {ptr, name: ptr}) : el('input', {type: opts.number ? 'number' : 'text', ptr, name: ptr});
  input.value = obj[key] === undefined ? '' : obj[key];
  if (opts.placeholder) input.placeholder = opts.placeholder;
  input.addEventListener('input', () => {
    setMember(obj, key, opts.number ? (input.value === '' ? '' : Number(input.value)) : input.value);
    if (opts.restructure) renderAll(); else changed();
  });
  return el('div', {}, el('label', {}, label), input, el('span', {class: 'msg', 'data-for': ptr}));
}

function selectField(label, obj, key, ptr, options, opts = {}) {
  const select = el('select', {ptr, name: ptr});
  select.append(el('option', {value: ''}, opts.none || '—'));
  for (const o of options) select.append(el('option', {value: o}, o));
  select.value = obj[key] === undefined ? '' : obj[key];
  select.addEventListener('change', () => {
    setMember(obj, key, select.value);
    if (opts.onchange) opts.onchange();
    renderAll();
  });
  return el('div', {}, el('label', {}, label), select, el('span', {class: 'msg', 'data-for': ptr}));
}

// ---- the quest's own fields

function renderQuest() {
  const q = document.getElementById('quest');
  q.replaceChildren(el('h2', {}, 'Quest'));
  q.append(textField('Name', route, 'name', '/name'));
  q.append(textField('Time limit (minutes)', route, 'timeLimit', '/timeLimit', {number: true}));
  const goals = el('input', {type: 'text', ptr: '/goals', name: '/goals'});
  goals.value = (route.goals || []).join(', ');
  goals.addEventListener('input', () => {
    route.goals = goals.value.split(',').map(s => s.trim()).filter(s => s);
    changed();
  });
  goals.addEventListener('change', renderAll);
  q.append(el('div', {}, el('label', {}, 'Goals (comma separated)'), goals, el('span', {class: 'msg', 'data-for': '/goals'})));
  route.intro = route.intro || [{text: ''}];
  route.closing = route.closing || [{text: ''}];
  q.append(screensField('intro', 'Introduction screen', 'Start Quest Screen', 'Intro'));
  q.append(screensField('closing', 'Closing screen', 'End Quest', 'Closing'));
  q.append(textField('Last panel', route, 'farewell', '/farewell'));
  q.append(textField('Text when the quest\'s time is up', route, 'timeOutText', '/timeOutText', {multiline: true}));
  q.append(textField('Quest website (upload)', route.settings = route.settings || {}, 'websiteBase', '/settings/websiteBase'));
}

// The introduction or closing screens: each one's text, title, pictures and extra, in order.
// The first is always titled FIRST (the game looks it up by that name); the others are made
// "PREFIX 2", "PREFIX 3"... unless given a title.
function screensField(key, label, first, prefix) {
  const list = route[key];
  const box = el('div', {ptr: `/${key}`, class: 'screens'});
  list.forEach((s, i) => {
    const ptr = `/${key}/${i}`;
    const card = el('div', {class: 'card', ptr},
      textField(`${label} ${i + 1}`, s, 'text', `${ptr}/text`, {multiline: true}),
      textField('Title', s, 'title', `${ptr}/title`, {placeholder: i === 0 ? first : `${prefix} ${i + 1}`}),
      pictureField('Picture', s, 'picture', `${ptr}/picture`, {none: 'the theme\'s'}),
      pictureField('Background', s, 'background', `${ptr}/background`, {none: 'the theme\'s'}),
      selectField('Extra', s, 'extra', `${ptr}/extra`, extras, {none: 'none'}));
    if (list.length > 1)
      card.append(el('button', {type: 'button', onclick: () => { list.splice(i, 1); renderAll(); }}, `Remove this ${label.toLowerCase()}`));
    card.append(el('span', {class: 'msg', 'data-for': ptr}));
    box.append(card);
  });
  box.append(el('button', {type: 'button', onclick: () => { list.push({text: ''}); renderAll(); }},
    key === 'intro' ? 'Add an introduction screen' : 'Add a closing screen'));
  box.append(el('span', {class: 'msg', 'data-for': `/${key}`}));
  return box;
}

// ---- the steps as a graph: one box per step, in route order, and the ways between them.

function renderGraph() {
  const svg = document.getElementById('graph');
  const steps = route.steps;
  const h = 34, gap = 18, w = 150, x = 10;
  svg.setAttribute('viewBox', `0 0 250 ${Math.max(1, steps.length) * (h + gap)}`);
  svg.style.height = `${Math.max(1, steps.length) * (h + gap)}px`;
  svg.replaceChildren();
  const ns = 'http://www.w3.org/2000/svg';
  const index = new Map(steps.map((s, i) => [s.name, i]));
  const y = i => i * (h + gap) + h / 2 + 4;
  steps.forEach((s, i) => {
    for (const [key, cls, off] of [['right', 'right', 0], ['wrong', 'wrong', 12], ['next', 'next', 24]]) {
      // A question step without a wrong way asks again: a loop onto itself.
      const to = s[key] || (key === 'wrong' && (KIND_FIELDS[s.kind] || []).includes('wrong') ? s.name : '');
      if (!to || !index.has(to)) continue;
      const j = index.get(to);
      const p = document.createElementNS(ns, 'path');
      const bend = x + w + 14 + off + Math.abs(j - i) * 4;
      p.setAttribute('d', j === i
        ? `M ${x + w} ${y(i) - 6} C ${bend} ${y(i) - 20}, ${bend} ${y(i) + 20}, ${x + w} ${y(i) + 6}`
        : `M ${x + w} ${y(i)} C ${bend} ${y(i)}, ${bend} ${y(j)}, ${x + w} ${y(j)}`);
      p.setAttribute('class', cls);
      p.dataset.way = `${s.name}:${key}:${to}`;
      svg.append(p);
    }
  });
  steps.forEach((s, i) => {
    const g = document.createElementNS(ns, 'g');
    const bad = problems.some(p => !p.warning && p.pointer.startsWith(`/steps/${i}/`) || p.pointer === `/steps/${i}`);
    g.setAttribute('class', 'node' + (i === selected ? ' selected' : '') + (bad ? ' bad' : ''));
    g.dataset.step = s.name || '';
    const r = document.createElementNS(ns, 'rect');
    r.setAttribute('x', x); r.setAttribute('y', i * (h + gap)); r.setAttribute('width', w); r.setAttribute('height', h);
    const t = document.createElementNS(ns, 'text');
    t.setAttribute('x', x + 6); t.setAttribute('y', y(i));
    t.textContent = `${i + 1}. ${s.name || '(unnamed)'} · ${s.kind || '?'}`;
    g.append(r, t);
    g.addEventListener('click', () => { selected = i; renderAll(); });
    svg.append(g);
  });
}

// ---- the selected step

function renderStep() {
  const box = document.getElementById('step');
  box.replaceChildren();
  const s = route.steps[selected];
  if (!s) { box.append(el('p', {}, 'No step yet: add one.')); return; }
  const i = selected, base = `/steps/${i}`;
  const names = route.steps.map(x => x.name).filter(n => n);
  box.append(el('h2', {}, `Step ${i + 1}`));
  box.append(textField('Name', s, 'name', `${base}/name`, {restructure: false}));
  box.append(selectField('Kind', s, 'kind', `${base}/kind`, kinds, {onchange: () => {
    const keep = new Set([...COMMON, ...(KIND_FIELDS[s.kind] || [])]);
    for (const k of Object.keys(s)) if (!keep.has(k)) delete s[k];
  }}));
  box.append(signField(s, base));
  const uses = new Set(KIND_FIELDS[s.kind] || []);
  const on = k => uses.has(k);
  if (on('question')) box.append(textField('Question (shown once the sign is found)', s, 'question', `${base}/question`, {multiline: true}));
  if (on('cards')) box.append(cardsField(s, base));
  if (on('answer')) box.append(textField('Right answer', s, 'answer', `${base}/answer`));
  if (on('prompt')) box.append(textField('Prompt', s, 'prompt', `${base}/prompt`));
  if (on('pictures')) box.append(choicesField(s, base));
  if (on('puzzlePicture')) {
    box.append(pictureField('Puzzle picture', s, 'puzzlePicture', `${base}/puzzlePicture`));
    box.append(textField('Tiles on a side', s, 'puzzleSize', `${base}/puzzleSize`, {number: true}));
  }
  if (on('message')) box.append(textField('Message after the find', s, 'message', `${base}/message`, {multiline: true}));
  if (on('picture')) box.append(pictureField('The find (picture)', s, 'picture', `${base}/picture`));
  if (on('caption')) box.append(textField('Caption', s, 'caption', `${base}/caption`));
  if (on('text')) box.append(textField('Text over the sign', s, 'text', `${base}/text`, {multiline: true}));
  if (on('goal')) box.append(selectField('Goal it marks', s, 'goal', `${base}/goal`, route.goals || [], {none: 'none'}));
  if (on('right')) box.append(selectField('A right answer leads to', s, 'right', `${base}/right`, names));
  if (on('wrong')) box.append(selectField('A wrong answer leads to', s, 'wrong', `${base}/wrong`, names, {none: 'this step again'}));
  if (on('next')) box.append(selectField('Next step', s, 'next', `${base}/next`, names));
  if (on('rightReaction')) box.append(textField('Message after a right answer', s, 'rightReaction', `${base}/rightReaction`));
  if (on('wrongReaction')) box.append(textField('Message after a wrong answer', s, 'wrongReaction', `${base}/wrongReaction`));
  box.append(textField('Time limit of the step (minutes)', s, 'timeLimit', `${base}/timeLimit`, {number: true}));
  box.append(mapField(s, base));
  box.append(el('button', {type: 'button', onclick: () => { route.steps.splice(i, 1); selected = Math.max(0, i - 1); renderAll(); }}, 'Remove this step'));
}

function signField(s, base) {
  const ptr = `${base}/sign`;
  const rating = el('div', {class: 'rating'});
  const img = el('img', {alt: ''});
  const show = () => {
    if (!s.sign) { img.removeAttribute('src'); rating.textContent = 'no sign yet'; return; }
    img.src = `/api/picture?path=${encodeURIComponent(s.sign)}&token=${token}`;
    const r = ratings[s.sign];
    rating.className = 'rating' + (r ? ' ' + r.rating : '');
    rating.textContent = r ? `${r.rating}: ${r.features} features, evenness ${r.evenness}%, found in ${r.found} of ${r.views} simulated views` +
      (r.advice.length ? `; ${r.advice.join('; ')}` : '') +
      (r.confusable.length ? `; could be confused with ${r.confusable.join(', ')}` : '') : s.sign;
  };
  const take = async f => {
    rating.textContent = 'rating…';
    try {
      const r = await api('POST', `/api/sign?name=${encodeURIComponent(f.name)}`, f, 'application/octet-stream');
      ratings[r.path] = r;
      pictures = r.pictures;
      s.sign = r.path;
      renderAll();
    } catch (e) { rating.textContent = e.message; }
  };
  const drop = dropZone(ptr, take, 'Drop the sign\'s picture here, or choose it: ', img, rating);
  show();
  return el('div', {}, el('label', {}, 'Sign'), drop, el('span', {class: 'msg', 'data-for': ptr}));
}

// A box a picture file is dropped on (or chosen in, by its file field named PTR); TAKE gets the file.
function dropZone(ptr, take, caption, ...children) {
  const file = el('input', {type: 'file', accept: 'image/png,image/jpeg', name: ptr});
  file.addEventListener('change', () => file.files[0] && take(file.files[0]));
  const drop = el('div', {class: 'drop', ptr}, caption, file, ...children);
  drop.addEventListener('dragover', e => { e.preventDefault(); drop.classList.add('over'); });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', e => { e.preventDefault(); drop.classList.remove('over'); if (e.dataTransfer.files[0]) take(e.dataTransfer.files[0]); });
  return drop;
}

// A picture of the quest: chosen from the quest folder's pictures, or dropped in (kept in the
// quest's pictures under its own file name).
function pictureField(label, obj, key, ptr, opts = {}) {
  const select = el('select', {ptr: `${ptr}#choice`, name: `${ptr}#choice`});
  select.append(el('option', {value: ''}, opts.none || '—'));
  for (const p of pictures) select.append(el('option', {value: p}, p));
  if (obj[key] && !pictures.includes(obj[key])) select.append(el('option', {value: obj[key]}, obj[key]));
  select.value = obj[key] || '';
  select.addEventListener('change', () => { setMember(obj, key, select.value); renderAll(); });
  const note = el('span', {class: 'note'});
  const img = el('img', {alt: ''});
  if (obj[key]) img.src = `/api/picture?path=${encodeURIComponent(obj[key])}&token=${token}`;
  const take = async f => {
    note.textContent = 'keeping…';
    try {
      const r = await api('POST', `/api/upload?name=${encodeURIComponent(f.name)}`, f, 'application/octet-stream');
      pictures = r.pictures;
      obj[key] = r.path;
      renderAll();
    } catch (e) { note.textContent = e.message; }
  };
  const drop = dropZone(ptr, take, 'Drop a picture here, or choose a file: ', img, note);
  return el('div', {}, el('label', {}, label), select, drop, el('span', {class: 'msg', 'data-for': ptr}));
}

function cardsField(s, base) {
  s.cards = s.cards || [];
  const box = el('div', {ptr: `${base}/cards`}, el('label', {}, 'Answer cards (the lead card comes first and is never an answer)'));
  s.lead = s.lead || {};
  box.append(el('div', {class: 'card'}, textField('Lead card: title', s.lead, 'title', `${base}/lead/title`),
    textField('Lead card: text', s.lead, 'text', `${base}/lead/text`, {multiline: true}),
    pictureField('Lead card: picture', s.lead, 'picture', `${base}/lead/picture`, {none: 'none'})));
  s.cards.forEach((c, j) => {
    const right = el('input', {type: 'radio', name: `${base}/right-card`, 'data-card': j});
    right.checked = !!c.right;
    right.addEventListener('change', () => { s.cards.forEach(x => delete x.right); c.right = true; changed(); });
    box.append(el('div', {class: 'card'},
      textField(`Card ${j + 1}: title`, c, 'title', `${base}/cards/${j}/title`),
      textField(`Card ${j + 1}: text`, c, 'text', `${base}/cards/${j}/text`, {multiline: true}),
      pictureField(`Card ${j + 1}: picture`, c, 'picture', `${base}/cards/${j}/picture`, {none: 'none'}),
      el('label', {}, right, ' the right answer'),
      el('button', {type: 'button', onclick: () => { s.cards.splice(j, 1); renderAll(); }}, 'Remove the card')));
  });
  box.append(el('button', {type: 'button', onclick: () => { s.cards.push({title: '', text: ''}); renderAll(); }}, 'Add a card'));
  box.append(el('span', {class: 'msg', 'data-for': `${base}/cards`}));
  return box;
}

function choicesField(s, base) {
  s.pictures = s.pictures || [];
  const box = el('div', {ptr: `${base}/pictures`}, el('label', {}, 'Pictures to choose from'));
  s.pictures.forEach((c, j) => {
    const right = el('input', {type: 'radio', name: `${base}/right-picture`});
    right.checked = !!c.right;
    right.addEventListener('change', () => { s.pictures.forEach(x => delete x.right); c.right = true; changed(); });
    box.append(el('div', {class: 'card'}, pictureField(`Picture ${j + 1}`, c, 'picture', `${base}/pictures/${j}/picture`),
      textField('Button name (default: from the file name)', c, 'name', `${base}/pictures/${j}/name`),
      el('label', {}, right, ' the right one'),
      el('button', {type: 'button', onclick: () => { s.pictures.splice(j, 1); renderAll(); }}, 'Remove the picture')));
  });
  box.append(el('button', {type: 'button', onclick: () => { s.pictures.push({}); renderAll(); }}, 'Add a picture'));
  box.append(el('span', {class: 'msg', 'data-for': `${base}/pictures`}));
  return box;
}

function mapField(s, base) {
  const ptr = `${base}/map`;
  const lat = el('input', {type: 'number', step: 'any', name: `${ptr}/lat`, ptr});
  const lon = el('input', {type: 'number', step: 'any', name: `${ptr}/lon`});
  lat.value = s.map ? s.map.lat : '';
  lon.value = s.map ? s.map.lon : '';
  const update = () => {
    if (lat.value === '' && lon.value === '') delete s.map;
    else s.map = {lat: Number(lat.value), lon: Number(lon.value)};
    changed();
  };
  lat.addEventListener('input', update);
  lon.addEventListener('input', update);
  return el('div', {}, el('label', {}, 'Map position (latitude, longitude)'), lat, lon, el('span', {class: 'msg', 'data-for': ptr}));
}

// ---- problems beside their fields

function showProblems() {
  for (const m of document.querySelectorAll('.msg')) { m.textContent = ''; m.className = 'msg'; }
  for (const f of document.querySelectorAll('.field-bad')) f.classList.remove('field-bad');
  const list = document.getElementById('problem-list');
  list.replaceChildren();
  for (const p of problems) {
    // The field of the pointer, or of the nearest member above it that has one.
    let ptr = p.pointer, target = null;
    while (ptr && !(target = document.querySelector(`.msg[data-for="${CSS.escape(ptr)}"]`)))
      ptr = ptr.slice(0, ptr.lastIndexOf('/'));
    if (!target && /^\/steps\/\d+$/.test(p.pointer) && Number(p.pointer.split('/')[2]) === selected)
      target = document.querySelector(`.msg[data-for="/steps/${selected}/name"]`);
    if (target) {
      target.textContent += (target.textContent ? ' · ' : '') + p.message;
      if (p.warning) target.classList.add('warning');
      const field = document.querySelector(`[data-ptr="${CSS.escape(target.dataset.for)}"]`);
      if (field && !p.warning) field.classList.add('field-bad');
    }
    const step = /^\/steps\/(\d+)/.exec(p.pointer);
    const where = step ? `step ${route.steps[Number(step[1])]?.name || Number(step[1]) + 1}` : p.where;
    list.append(el('li', {class: p.warning ? 'warning' : 'error'}, `${where}: ${p.warning ? 'warning: ' : ''}${p.message}`));
  }
  const errors = problems.filter(p => !p.warning).length, warnings = problems.length - errors;
  const status = document.getElementById('status');
  status.textContent = problems.length ? `${errors} error${errors === 1 ? '' : 's'}, ${warnings} warning${warnings === 1 ? '' : 's'}` : 'no problems';
  status.className = 'status ' + (errors ? 'errors' : 'clean');
}

async function check() {
  const serial = ++checkSerial;
  document.getElementById('status').textContent = 'checking…';
  try {
    const answer = await api('POST', '/api/check', routeText());
    if (serial !== checkSerial) return; // a later change is being checked
    problems = answer.problems;
    renderGraph();
    showProblems();
    document.body.dataset.checks = String(serial); // how many checks have come back
  } catch (e) {
    document.getElementById('status').textContent = e.message;
  }
}

function changed() {
  document.getElementById('saved').textContent = '';
  clearTimeout(checkTimer);
  checkTimer = setTimeout(check, 250);
}

function renderAll() {
  renderQuest();
  renderGraph();
  renderStep();
  showProblems();
  changed();
}

async function preview() {
  const s = route.steps[selected];
  const shots = document.getElementById('shots');
  if (!s) return;
  shots.replaceChildren(el('p', {}, 'drawing…'));
  try {
    const answer = await api('POST', `/api/preview?step=${encodeURIComponent(s.name || '')}`, routeText());
    shots.replaceChildren();
    for (const [key, caption] of [['find', 'The sign to find'], ['found', 'Once it is found']])
      if (answer[key]) shots.append(el('figure', {}, el('img', {src: answer[key], alt: caption, 'data-shot': key}), el('figcaption', {}, caption)));
    if (answer.error) shots.append(el('p', {class: 'msg'}, answer.error));
  } catch (e) { shots.replaceChildren(el('p', {class: 'msg'}, e.message)); }
}

async function save() {
  const saved = document.getElementById('saved');
  saved.textContent = 'saving…';
  try {
    const answer = await api('POST', '/api/save', routeText());
    saved.textContent = answer.message;
    saved.dataset.built = answer.built ? 'yes' : 'no';
  } catch (e) { saved.textContent = e.message; }
}

async function start() {
  const answer = await api('GET', '/api/route');
  route = answer.route;
  route.steps = route.steps || [];
  pictures = answer.pictures;
  kinds = answer.kinds;
  extras = answer.extras;
  document.getElementById('add-step').addEventListener('click', () => {
    const n = route.steps.length + 1;
    route.steps.push({name: `Step${n}`, kind: n === 1 ? 'question' : 'final'});
    selected = route.steps.length - 1;
    renderAll();
  });
  document.getElementById('save').addEventListener('click', save);
  document.getElementById('preview-step').addEventListener('click', preview);
  renderAll();
}

start().catch(e => { document.getElementById('status').textContent = e.message; });
