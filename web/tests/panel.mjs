// The explorer's panel as a teacher reads it, and the native tool's figures to hold it to.
// TS_NATIVE_EXPLORER is the native tool.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fromEnvironment } from './page.mjs';
import { scratchFolder } from './scratch.mjs';

/** @typedef {import('../site/findings-view.js').Findings} Findings */

/**
 * The native tool's table, CSV and findings as JSON for the same settings.
 * @param {string[]} args
 */
export function nativeRun(args, input = '') {
  const folder = scratchFolder('ts-native-');
  const [csv, json] = ['figures.csv', 'findings.json'].map(name => path.join(folder, name));
  const wantsCsv = !args.includes('--trace');
  const run = spawnSync(
    fromEnvironment('TS_NATIVE_EXPLORER'),
    [...args, ...(wantsCsv ? ['--csv', csv] : []), '--json', json],
    {
      input,
      encoding: 'utf8',
      timeout: 25_000,
    },
  );
  assert.equal(run.status, 0, run.stderr);
  return {
    table: run.stdout,
    csv: wantsCsv ? fs.readFileSync(csv, 'utf8') : '',
    // The tool's own findings, in the format the page reads them in.
    json: /** @type {Findings} */ (JSON.parse(fs.readFileSync(json, 'utf8'))),
  };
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

// The figures a cell holds, as a reader takes them in: its numbers in order, with no
// thousands separators, and an interval of ± 0.000, which says nothing, left out.
/** @type {(text: string) => string[]} */
const numbersIn = text =>
  text
    .replace(/ ± 0\.000(?!\d)/, '')
    .replace(/(\d),(?=\d{3})/g, '$1')
    .match(/\d+(?:\.\d+)?/g) ?? [];

// The command line's own labels, which the page words for a teacher instead.
const CommandLineWords = /overwork|accesses|settled:|± 0\.000|≤|not computed|\(limit\)|1\/k\^s/;

// The names the page once gave the measure it compares the rules by, beside cost, the one
// it keeps: work, paid, place, total so far, running total. A move of one place is a
// distance, not the measure, and work is only worked out.
export const OtherNamesOfCost =
  /\bwork\b(?! out)|\bpa(?:id|ys?|ying)\b|(?<!one )\bplaces?\b|total so far|running total/i;

// What the page should show of the native tool's findings: each row's figures cell by
// cell, and an explanation beside every row but a search's; a replay's table leaves its
// searches to the trace, which shows every one. The trace: each search's figures. Neither
// holds the command line's labels, or another name than cost for cost.
/**
 * @param {{ json: Findings }} native
 * @param {{ everySearchElsewhere?: boolean }} [options]
 */
export const figuresOf = ({ json }, { everySearchElsewhere = false } = {}) => {
  if (json.trace) {
    return {
      lines: json.trace.map(step => [
        [String(step.search)],
        [String(step.number)],
        ...step.rules.flatMap(rule => [[String(rule.position)], [String(rule.total)]]),
        ...(step.best_possible
          ? [
              [String(step.best_possible.position)],
              [String(step.best_possible.total)],
              step.best_possible.arrangement.map(String),
            ]
          : []),
      ]),
      explained: json.trace.map(() => false),
      commandLineWords: null,
      otherNamesOfCost: null,
    };
  }
  if (!json.rows) throw new Error('the findings have neither a trace nor rows');
  const rows = json.rows.filter(row => !(everySearchElsewhere && row.kind === 'checkpoint'));
  return {
    lines: rows.map(row => [[], ...row.cells.map(cell => numbersIn(cell.text))]),
    explained: rows.map(row => row.kind !== 'checkpoint'),
    commandLineWords: null,
    otherNamesOfCost: null,
  };
};
// The same, read off the page: each body row's cells (its header's figures only where it
// is a search's number, in the trace), whether its header points to an explanation that
// is there, and any of the command line's own labels, or other names of cost, left in the
// table, its title, explanations or notes.
/**
 * @param {import('./page.mjs').Page} page
 * @param {string} id
 */
export const shownFigures = async (page, id) => {
  const shown = await page.$eval(`#${id}`, place => {
    const table = place.querySelector('table');
    if (!table) return null;
    return {
      rows: [...table.tBodies[0].rows].map(row => ({
        cells: [...row.cells].map(cell => cell.textContent),
        explained: Boolean(document.getElementById(row.cells[0].getAttribute('aria-describedby') ?? '')?.textContent),
      })),
      text: place.textContent,
    };
  });
  if (!shown) return { shownAs: 'nothing' };
  const trace = id === 'explore-trace';
  return {
    lines: shown.rows.map(({ cells }) => cells.map((cell, index) => (index || trace ? numbersIn(cell) : []))),
    explained: shown.rows.map(row => row.explained),
    commandLineWords: shown.text.match(CommandLineWords),
    // Every one, without the text around them.
    otherNamesOfCost: shown.text.match(new RegExp(OtherNamesOfCost, 'gi')),
  };
};
