// The route editor in a real browser: a quest of three steps made from nothing in the page
// (signs and pictures dropped in, signs rated, a closing screen added, faults shown beside their
// fields and mended, a step previewed),
// saved, then checked and played to its end by the game.
//
//   node editor.test.mjs ZANDOR_EXE DEMO_SIGNS_DIR
//
// Debian's chromium, headless; CHROMIUM names another browser.

import {spawn, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// Installed by `npm ci` in this folder (scripts/test.sh does it); without it the test is skipped.
let puppeteer;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch {
  console.error('puppeteer-core is not installed: run npm ci in authoring/web/test');
  process.exit(77);
}

const [zandor, signs] = process.argv.slice(2);
if (!zandor || !signs) {
  console.error('usage: node editor.test.mjs ZANDOR_EXE DEMO_SIGNS_DIR');
  process.exit(2);
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':'))
    for (const name of ['chromium', 'chromium-browser'])
      if (fs.existsSync(path.join(dir, name))) return path.join(dir, name);
  throw new Error('no chromium on PATH (Debian package chromium), and CHROMIUM is not set');
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zandor-editor-test-'));
const questDir = path.join(work, 'quest');
let server, browser, args, failed = false;

function check(condition, what) {
  if (!condition) { failed = true; console.error(`FAIL: ${what}`); } else console.log(`ok: ${what}`);
}

async function startServer(dir = questDir) {
  server = spawn(zandor, ['edit', dir], {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', d => {
      text += d;
      const m = /at (http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]+)/.exec(text);
      if (m) resolve(m[1]);
    });
    server.on('exit', code => reject(new Error(`zandor edit ended (${code}) before it listened`)));
  });
}

// The status after the check of the latest change has come back.
async function status(page) {
  await page.waitForFunction(() => {
    const asked = Number(document.body.dataset.checks || 0);
    return asked > 0 && !/checking/.test(document.getElementById('status').textContent) &&
      true;
  }, {timeout: 20000});
  return page.$eval('#status', e => e.textContent);
}

// Lets the page's pending check start and come back (checks run 250 ms after the last change).
async function settle(page) {
  await new Promise(r => setTimeout(r, 400));
  return status(page);
}

async function type(page, ptr, text) {
  const sel = `[data-ptr="${ptr}"]`;
  await page.waitForSelector(sel);
  await page.$eval(sel, e => { e.value = ''; });
  await page.type(sel, text);
}

async function choose(page, ptr, value) {
  await page.waitForSelector(`select[data-ptr="${ptr}"]`);
  await page.select(`select[data-ptr="${ptr}"]`, value);
}

async function dropSign(page, step, file) {
  const input = await page.waitForSelector(`input[type=file][name="/steps/${step}/sign"]`);
  await input.uploadFile(path.join(signs, file));
  await page.waitForFunction(s => /good|fair|poor|unusable/.test(document.querySelector('.rating')?.textContent || ''),
    {timeout: 30000}, step);
  return page.$eval('.rating', e => e.textContent);
}

// A file dragged from the desktop and dropped on the box of the field PTR, under the name NAME.
async function dragFile(page, ptr, file, name = file) {
  const bytes = fs.readFileSync(path.join(signs, file)).toString('base64');
  await page.waitForSelector(`.drop[data-ptr="${ptr}"]`);
  await page.evaluate((ptr, name, b64) => {
    const data = Uint8Array.from(atob(b64), c => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], name, {type: 'image/png'}));
    const box = document.querySelector(`.drop[data-ptr="${ptr}"]`);
    box.dispatchEvent(new DragEvent('dragover', {dataTransfer: transfer, bubbles: true, cancelable: true}));
    box.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
  }, ptr, name, bytes);
}

// A picture dropped on a picture field: the field then names the file kept in the quest folder.
async function dragPicture(page, ptr, file, name = file) {
  const before = await page.$eval(`select[data-ptr="${ptr}#choice"]`, e => e.value);
  await dragFile(page, ptr, file, name);
  await page.waitForFunction((ptr, before) => {
    const v = document.querySelector(`select[data-ptr="${ptr}#choice"]`)?.value;
    return v && v !== before;
  }, {timeout: 20000}, ptr, before);
  return page.$eval(`select[data-ptr="${ptr}#choice"]`, e => e.value);
}

// The same as dropSign, as a file dragged from the desktop and dropped on the sign's box.
async function dragSign(page, step, file) {
  await dragFile(page, `/steps/${step}/sign`, file);
  await page.waitForFunction(() => /good|fair|poor|unusable/.test(document.querySelector('.rating')?.textContent || ''),
    {timeout: 30000});
  return page.$eval('.rating', e => e.textContent);
}

async function addStep(page, name, kind) {
  await page.click('#add-step');
  const i = await page.$$eval('#graph .node', n => n.length - 1);
  await type(page, `/steps/${i}/name`, name);
  await choose(page, `/steps/${i}/kind`, kind);
  return i;
}

try {
  const url = await startServer();
  args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${path.join(work, 'profile')}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({executablePath: findChromium(), args});
  const page = await browser.newPage();
  page.on('pageerror', e => { failed = true; console.error(`FAIL: page error ${e.message}`); });
  await page.goto(url);
  await status(page);

  // The quest's own fields.
  await type(page, '/name', 'Три шага');
  await type(page, '/timeLimit', '30');
  await type(page, '/goals', 'Ключ');
  await page.$eval('[data-ptr="/goals"]', e => e.dispatchEvent(new Event('change')));
  await type(page, '/intro/0/text', 'Три шага\n\nНайдите три знака.');
  await type(page, '/closing/0/text', 'Готово!');
  // A second closing screen with a title and a picture of its own; a picture of another name's
  // bytes dropped under a name already kept does not overwrite it.
  await page.$$eval('#quest button', bs => bs.find(b => b.textContent === 'Add a closing screen').click());
  await type(page, '/closing/1/text', 'Спасибо за игру.');
  await type(page, '/closing/1/title', 'Спасибо');
  await dragPicture(page, '/closing/1/picture', 'sign_05.png');
  const other = await dragPicture(page, '/closing/1/background', 'sign_06.png', 'sign_05.png');
  check(other === 'pictures/sign_05-2.png' &&
    fs.readFileSync(path.join(questDir, 'pictures/sign_05.png')).equals(fs.readFileSync(path.join(signs, 'sign_05.png'))),
    `another picture under a kept name is kept beside it (${other})`);
  // The first closing screen's title is fixed: a change is checked at once, beside the field.
  await type(page, '/closing/0/title', 'Конец');
  await settle(page);
  const fixed = await page.$eval('.msg[data-for="/closing/0/title"]', e => e.textContent);
  check(/always titled 'End Quest'/.test(fixed), `a screen's title is checked beside its field ("${fixed}")`);
  await page.$eval('[data-ptr="/closing/0/title"]', e => { e.value = ''; e.dispatchEvent(new Event('input')); });

  // Step 1: a question with two cards, the second right.
  const q = await addStep(page, 'Q1', 'question');
  const rating = await dropSign(page, q, 'sign_01.png');
  check(/^(good|fair|poor|unusable): \d+ features/.test(rating), `a sign chosen in the file field is rated at once (${rating})`);
  await type(page, `/steps/${q}/question`, 'Сколько чаш у фонтана?');
  for (let j = 0; j < 2; ++j) {
    const cards = await page.$$eval(`#step .card`, c => c.length);
    await page.$$eval('#step button', bs => bs.find(b => b.textContent === 'Add a card').click());
    await page.waitForFunction(n => document.querySelectorAll('#step .card').length > n, {}, cards);
  }
  const cardCount = await page.$$eval(`[data-ptr^="/steps/${q}/cards/"][data-ptr$="/title"]`, c => c.length);
  for (let j = 0; j < cardCount; ++j) {
    await type(page, `/steps/${q}/cards/${j}/title`, `Ответ ${j + 1}`);
    await type(page, `/steps/${q}/cards/${j}/text`, j === cardCount - 1 ? 'Три' : 'Две');
  }
  await page.$$eval(`#step input[type=radio]`, rs => rs[rs.length - 1].click());

  // Step 2: an artefact that marks the goal; step 3: the final find.
  const a = await addStep(page, 'A1', 'artefact');
  const dropped = await dragSign(page, a, 'sign_03.png');
  check(/^(good|fair)/.test(dropped) && /sign_03/.test(await page.$eval(`.drop[data-ptr="/steps/${a}/sign"] img`, i => i.src)),
    `a sign dragged onto the step is kept and rated (${dropped})`);
  await type(page, `/steps/${a}/message`, 'Нашли ключ!');
  // The find's picture is dropped in like a sign: it lands in the quest's pictures under its name.
  const find = await dragPicture(page, `/steps/${a}/picture`, 'sign_05.png');
  check(find === 'pictures/sign_05.png' && fs.existsSync(path.join(questDir, find)),
    `a find's picture dropped in is kept in the quest folder (${find})`);
  await choose(page, `/steps/${a}/goal`, 'Ключ');
  const f = await addStep(page, 'F', 'final');
  await dropSign(page, f, 'sign_10.png');
  await type(page, `/steps/${f}/text`, 'Конец пути!');

  // The ways, in the artefact's and the question's forms; the graph draws them.
  await page.waitForSelector('#graph .node[data-step="A1"]');
  await page.click(`#graph .node[data-step="A1"]`);
  await choose(page, `/steps/${a}/next`, 'F');
  // A fault shows beside its field: the question's right way is not set yet.
  await page.click(`#graph .node[data-step="Q1"]`);
  const faulty = await settle(page);
  check(/[1-9]\d* error/.test(faulty), `the route without the question's way has errors (${faulty})`);
  const beside = await page.$eval(`.msg[data-for="/steps/${q}/right"]`, e => e.textContent);
  check(/missing/.test(beside), `a missing way is shown beside its field ("${beside}")`);
  await choose(page, `/steps/${q}/right`, 'A1');
  const clean = await settle(page);
  check(clean === 'no problems', `the finished route checks clean (${clean})`);
  const ways = await page.$$eval('#graph path', ps => ps.map(p => p.dataset.way));
  check(ways.includes('Q1:right:A1') && ways.includes('A1:next:F'), `the graph draws the ways (${ways.join(' ')})`);

  // The preview is the game's own drawing of the step.
  await page.click('#preview-step');
  await page.waitForSelector('#shots img[data-shot="found"]', {timeout: 60000});
  const size = await page.$eval('#shots img[data-shot="found"]', i => i.decode().then(() => [i.naturalWidth, i.naturalHeight]));
  check(size[0] === 1080 && size[1] === 1920, `the preview is a phone screen drawn by the game (${size})`);
  if (process.env.ZQ_EDITOR_SHOT) await page.screenshot({path: process.env.ZQ_EDITOR_SHOT, fullPage: true});

  await page.click('#save');
  await page.waitForFunction(() => document.getElementById('saved').dataset.built, {timeout: 20000});
  const saved = await page.$eval('#saved', e => e.textContent);
  check(/^saved and built/.test(saved), `save writes route.json and builds the quest (${saved})`);
  await browser.close();
  browser = null;
  server.kill();
  server = null;

  // The quest the page made, as the game sees it.
  const checked = spawnSync(zandor, ['check', questDir], {encoding: 'utf8'});
  check(checked.status === 0, `zandor check passes:\n${checked.stdout}${checked.stderr}`);
  const script = path.join(work, 'play.zqs');
  fs.writeFileSync(script, `wait 3 frames
expect scene Quest
wait 1
expect text "/MainCanvas/InfoScreens/panel_Start Quest Screen/Text" "Три шага\\n\\nНайдите три знака."
click "/MainCanvas/InfoScreens/panel_Start Quest Screen/NextButton"
wait 1.5
click /MainCanvas/StartQuestPanel/CloseButton
wait 1.5
show sign_01
wait 4.5
expect text /MainCanvas/StartQuestPanel/Text "Сколько чаш у фонтана?"
click /MainCanvas/StartQuestPanel/CloseButton
wait 1.5
click /MainCanvas/AnswerQuestPanel/Paging/NextButton
click /MainCanvas/AnswerQuestPanel/Paging/NextButton
expect text /sign_01/Q1(Clone)/Answer2/Text "Три"
click /MainCanvas/AnswerQuestPanel/Paging/SelectButton
hide sign_01
wait 2.5
click /MainCanvas/StartQuestPanel/CloseButton
wait 1.5
show sign_03
click /MainCanvas/ContinueButton
wait 1.5
expect text /MainCanvas/StartQuestPanel/Text "Нашли ключ!"
expect sound "goal_1"
click /MainCanvas/StartQuestPanel/CloseButton
hide sign_03
wait 2.5
click /MainCanvas/StartQuestPanel/CloseButton
wait 1.5
show sign_10
wait 1.5
click /MainCanvas/ContinueButton
wait 1
expect text "/MainCanvas/InfoScreens/panel_End Quest/Text" "Готово!"
click "/MainCanvas/InfoScreens/panel_End Quest/NextButton"
wait 1
expect text "/MainCanvas/InfoScreens/panel_Спасибо/Text" "Спасибо за игру."
click "/MainCanvas/InfoScreens/panel_Спасибо/NextButton"
click /MainCanvas/LastPanel/CloseButton
expect quit
`);
  const played = spawnSync(zandor, ['run', questDir, '--script', script], {encoding: 'utf8'});
  check(played.status === 0, `the saved quest plays to its end${played.status === 0 ? '' : ':\n' + played.stdout.slice(-3000) + played.stderr}`);

  // A route file that does not read is not replaced by a fresh one: the page says what to mend.
  const broken = path.join(work, 'broken');
  fs.mkdirSync(broken);
  fs.writeFileSync(path.join(broken, 'route.json'), '{"name": "x",');
  const brokenUrl = await startServer(broken);
  browser = await puppeteer.launch({executablePath: findChromium(), args: args.map(a => a.startsWith('--user-data-dir') ? `--user-data-dir=${path.join(work, 'profile2')}` : a)});
  const second = await browser.newPage();
  await second.goto(brokenUrl);
  await second.waitForFunction(() => /mend route\.json/.test(document.getElementById('status').textContent), {timeout: 20000});
  await second.click('#save');
  await new Promise(r => setTimeout(r, 500));
  check(fs.readFileSync(path.join(broken, 'route.json'), 'utf8') === '{"name": "x",', 'a route that does not read is kept as it was');
} catch (e) {
  failed = true;
  console.error(`FAIL: ${e.stack || e}`);
} finally {
  if (browser) await browser.close().catch(() => {});
  if (server) server.kill();
  if (!failed || !process.env.ZQ_KEEP) fs.rmSync(work, {recursive: true, force: true});
  else console.error(`kept ${work}`);
}
process.exit(failed ? 1 : 0);
