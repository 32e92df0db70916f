// Drives the editor page of the real program from the inspector: open the
// editor on a scene, type words the way the editor receives them (each one a
// change of the document), watch the save status, and read back what storage
// holds after a restart.
import { connectPage, storedDomainExpression, waitFor } from './harness.mjs';

export const READY = "document.querySelector('main#main-content')?.dataset.bootstrap === 'ready'";
const EDITOR = '#editor .novel-editor .ProseMirror';
const wizardButton = (text) => `[...document.querySelectorAll('.qs-wizard button')].find((b) => b.textContent === ${JSON.stringify(text)})`;

/** On a fresh profile: waits for the first-run wizard and goes through it, so later windows start without it. */
export async function skipWizard(page) {
  await waitFor(page, READY, 'the frame to be ready');
  await waitFor(page, `!!${wizardButton('Continue')}`, 'the first-run wizard');
  await page.evaluate(`(${wizardButton('Continue')}.click(), true)`);
  await waitFor(page, `!!${wizardButton('Skip for now')}`, "the wizard's second step");
  await page.evaluate(`(${wizardButton('Skip for now')}.click(), true)`);
  await waitFor(page, "document.querySelector('.qs-wizard') === null", 'the wizard to close');
}

/** The editor page opens (Alt+2) with its structure tree drawn. */
export async function openEditor(page) {
  await waitFor(page, READY, 'the frame to be ready');
  await page.evaluate("(dispatchEvent(new KeyboardEvent('keydown', { key: '2', code: 'Digit2', altKey: true, bubbles: true })), true)");
  await waitFor(page, `!!document.querySelector('${EDITOR}') && document.querySelectorAll('#editor .structure-scene').length > 1`, 'the editor page');
}

/** A second full window of the program (label `writer-2`), on its editor page. */
export async function openSecondWindow(main, program) {
  await waitFor(main, READY, 'the main window');
  await main.evaluate("window.__QUILLSTEAD__.invoke('open_detached_window', { label: 'writer-2', route: '/?writer-2' })");
  const second = await connectPage(program.port, 'app://quillstead/?writer-2', undefined, 'writer-2');
  await openEditor(second);
  return second;
}

/** Opens the scene at `index` of the structure tree; answers its id and title once it is drawn in. */
export async function openScene(page, index) {
  const title = await page.evaluate(`(() => {
    const row = document.querySelectorAll('#editor .structure-scene')[${index}];
    row.click();
    return row.querySelector('.structure-scene-title').textContent;
  })()`);
  const sceneId = await waitFor(
    page,
    `document.querySelector('#editor .editor-title')?.value === ${JSON.stringify(title)} && document.querySelector('#editor .structure-scene.is-active') && document.querySelector('#editor .novel-editor')?.getAttribute('data-scene-id')`,
    `scene ${title} to load`,
  );
  return { sceneId, title };
}

/**
 * Keeps, in the page, how many words were typed and how many of them a save
 * status of "Saved" has since answered for: all that was typed when the
 * status was drawn as saved. Only the status's own changes count: a word's
 * own change of the editor comes before the status has been drawn again, and
 * would credit it to the last "Saved".
 */
export async function watchSaves(page) {
  await page.evaluate(`(() => {
    window.__typed = 0;
    window.__answered = 0;
    const STATUS = '#editor .editor-save-status';
    const within = (node) => !!(node instanceof Element ? node : node.parentElement)?.closest(STATUS);
    const holds = (node) => node instanceof Element && (node.matches(STATUS) || !!node.querySelector(STATUS));
    new MutationObserver((records) => {
      if (!records.some((r) => within(r.target) || [...r.addedNodes].some(holds))) return;
      if (document.querySelector(STATUS)?.dataset.status === 'saved') window.__answered = window.__typed;
    }).observe(document.querySelector('#editor'), { subtree: true, childList: true, characterData: true, attributes: true });
    return true;
  })()`);
}

/** Types one word at the end of the scene, as one change; answers the page's count of answered words. */
export function typeWord(page, word) {
  return page.evaluate(`(() => {
    const editor = document.querySelector('${EDITOR}').editor;
    editor.chain().focus('end').insertContent(${JSON.stringify(` ${word}`)}).run();
    window.__typed += 1;
    return window.__answered;
  })()`);
}

/** The scene record's plain text as local storage holds it. */
export function storedRecordText(page, sceneId) {
  return page.evaluate(`(() => {
    const records = ${storedDomainExpression('scene-records')} ?? [];
    const record = records.find((r) => r.id === ${JSON.stringify(sceneId)});
    const text = (node) => (node.text || '') + (node.content || []).map(text).join(' ');
    try { return record ? text(JSON.parse(record.content)) : ''; } catch { return ''; }
  })()`);
}

/** The editor's text once the scene is drawn in (after a restart: whatever won at load). */
export function editorText(page) {
  return page.evaluate(`document.querySelector('${EDITOR}').innerText`);
}

export const wordsIn = (text) => new Set(text.split(/\s+/).filter(Boolean));
