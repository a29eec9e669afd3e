// The explorer's panel as a teacher reads it, and the native tool's figures to hold it to.
// TS_NATIVE_EXPLORER is the native tool.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fromEnvironment } from './page.mjs';

/**
 * The native tool's CSV and table for the same settings.
 * @param {string[]} args
 */
export function nativeRun(args, input = '') {
  const csv = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'ts-native-')), 'figures.csv');
  const wantsCsv = !args.includes('--trace');
  const run = spawnSync(fromEnvironment('TS_NATIVE_EXPLORER'), [...args, ...(wantsCsv ? ['--csv', csv] : [])], {
    input,
    encoding: 'utf8',
    timeout: 25_000,
  });
  assert.equal(run.status, 0, run.stderr);
  return { table: run.stdout, csv: wantsCsv ? fs.readFileSync(csv, 'utf8') : '' };
}

/**
 * Resolves once the panel has finished: done, refused or failed.
 * @param {import('./page.mjs').Page} page
 */
export async function finished(page) {
  await page.waitForFunction(
    () =>
      ['done', 'refused', 'failed', 'cancelled'].includes(
        /** @type {HTMLElement} */ (document.getElementById('explorer')).dataset.state ?? '',
      ),
    { timeout: 25_000 },
  );
  return page.$eval('#explorer', form => /** @type {HTMLFormElement} */ (form).dataset.state);
}

// A table the tool wrote, as a reader takes it in: every word in order, and the lines of
// its table cell by cell. The native text is read the plain way, a line's cells parted
// where two blanks or more stand between them.
export const figuresOf = (/** @type {string} */ text) => ({
  title: text.split('\n')[0],
  caption: text.split('\n')[0],
  words: text.split(/\s+/).filter(Boolean),
  lines: text
    .split('\n')
    .map(line => line.trim().split(/ {2,}/))
    .filter(cells => cells.length > 2),
});
// The same, read off the page: the table's caption and cells, then the notes below it; the
// title shown above the table, which a screen reader gets as the caption.
/**
 * @param {import('./page.mjs').Page} page
 * @param {string} id
 */
export const shownFigures = (page, id) =>
  page.$eval(`#${id}`, place => {
    const table = place.querySelector('table');
    if (!table) return { shownAs: 'text' };
    const cells = (/** @type {HTMLTableRowElement} */ row) => [...row.cells].map(cell => cell.textContent ?? '');
    const notes = [...place.querySelectorAll(':scope > p:not(.title)')].map(note => note.textContent);
    return {
      title: place.querySelector('.title')?.textContent,
      caption: table.caption?.textContent,
      words: [table.caption?.textContent, ...[...table.rows].flatMap(cells), ...notes]
        .join(' ')
        .split(/\s+/)
        .filter(Boolean),
      lines: [...table.rows].map(cells),
    };
  });

// The native tool's text for a replay of standard input, as the page names that replay: the
// searches typed on the page.
export const asThePageNamesIt = (/** @type {string} */ text) =>
  text.replaceAll('replay of - (', 'replay of the searches typed on this page (');
