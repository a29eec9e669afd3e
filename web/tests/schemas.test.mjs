// The explorer's JSON held to the schemas that describe it, and that the page's types are
// generated from: the native tool's findings and traces, for settings that give every shape
// of them, and the list of settings the site ships. A schema that allows less than the tool
// writes fails, and so does one that allows more: a field it leaves optional must be seen
// both written and left out, or it should have been required (or a setting added here that
// leaves it out). Run: TS_NATIVE_EXPLORER=... TS_SITE=... TS_FINDINGS_SCHEMA=...
// TS_SETTINGS_SCHEMA=... node schemas.test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';
import Ajv2020 from 'ajv/dist/2020.js';
import { fromEnvironment } from './page.mjs';
import { scratchFolder } from './scratch.mjs';

const native = fromEnvironment('TS_NATIVE_EXPLORER');
if (!fs.existsSync(native)) {
  // Where every test is expected to run (TS_EVERY_TEST, as the test command sets), a
  // missing native tool is a failure, not a skip.
  console.log(`${process.env.TS_EVERY_TEST ? 'failed' : 'skipped'}: no native explorer at ${native} to run`);
  process.exit(process.env.TS_EVERY_TEST ? 1 : 77);
}
/** @param {string} name */
const schemaIn = name => JSON.parse(fs.readFileSync(fromEnvironment(name), 'utf8'));
const findingsSchema = schemaIn('TS_FINDINGS_SCHEMA');
const settingsSchema = schemaIn('TS_SETTINGS_SCHEMA');
// A keyword the validator does not know, such as a misspelt one, is refused rather than
// ignored, as it would leave its field unchecked; a condition's fields need no type of their
// own, as the object around it gives them theirs.
const ajv = new Ajv2020({ allErrors: true, strictTypes: false });

/**
 * Which optional fields of each object the schema describes were seen written and which left
 * out, by the object's place in the schema ("#" or "#/$defs/Name") and the field's name.
 * @typedef {Map<string, Map<string, { written: boolean, leftOut: boolean }>>} Seen
 */

/**
 * Notes in `seen` the optional fields of `data` and of everything in it, along `schema`'s
 * properties and items (the conditions between fields are the validator's).
 * @param {any} root @param {any} schema @param {unknown} data @param {string} place @param {Seen} seen
 */
function noteFields(root, schema, data, place, seen) {
  // A reference, "#/$defs/Name", is its place: every object of that kind is counted together.
  if (schema.$ref) {
    const referred = schema.$ref
      .split('/')
      .slice(1)
      .reduce((/** @type {any} */ at, /** @type {string} */ key) => at[key], root);
    noteFields(root, referred, data, schema.$ref, seen);
    return;
  }
  if (schema.items && Array.isArray(data)) {
    for (const item of data) noteFields(root, schema.items, item, `${place}/items`, seen);
  }
  if (!schema.properties || typeof data !== 'object' || data === null) return;
  const fields = seen.get(place) ?? new Map();
  seen.set(place, fields);
  for (const [name, field] of Object.entries(schema.properties)) {
    const has = Object.hasOwn(data, name);
    if (!(schema.required ?? []).includes(name)) {
      const so = fields.get(name) ?? { written: false, leftOut: false };
      fields.set(name, { written: so.written || has, leftOut: so.leftOut || !has });
    }
    if (has) noteFields(root, field, /** @type {Record<string, unknown>} */ (data)[name], `${place}/${name}`, seen);
  }
}

/** @param {Seen} seen */
function neverBoth(seen) {
  return [...seen].flatMap(([place, fields]) =>
    [...fields]
      .filter(([, { written, leftOut }]) => !written || !leftOut)
      .map(([name, { written }]) => `${place}: ${name} is ${written ? 'never left out' : 'never written'}`),
  );
}

// Searches typed as a replay: `count` numbers that a table of `size` holds, drawn by a fixed
// linear congruential sequence, so that they are the same in every run.
/** @param {number} count @param {number} size */
function typed(count, size) {
  let state = 1;
  return Array.from({ length: count }, () => {
    state = (state * 48271) % 2147483647;
    return (state % size) + 1;
  }).join(' ');
}

// Each setting, what it gives standard input, and what of the layout it is here for.
const Simulation = ['--runs', '100', '--accesses', '200'];
/** @typedef {import('../generated/findings.js').Findings} Findings */
/** @type {{ shape: string, args: string[], input?: string, shows: (found: Findings) => boolean }[]} */
const Cases = [
  { shape: 'the default, Zipf', args: Simulation, shows: found => found.settings.pattern === 'zipf' },
  { shape: 'uniform', args: [...Simulation, '--pattern', 'uniform'], shows: found => !found.settings.exponent },
  {
    shape: 'geometric',
    args: [...Simulation, '--pattern', 'geometric', '--ratio', '0.8'],
    shows: found => found.settings.ratio === 0.8,
  },
  {
    shape: 'phases, against each run’s lower bound',
    args: [...Simulation, '--pattern', 'phases'],
    shows: found => found.best_possible.kind === 'per-run-lower-bound',
  },
  { shape: 'alternate, with no seed', args: ['--pattern', 'alternate'], shows: found => !('seed' in found.settings) },
  {
    shape: 'the adversary of TIMESTAMP, every rule compared',
    args: ['--pattern', 'adversary', '--against', 'timestamp', '--compare', 'all', '--accesses', '50'],
    shows: found => found.settings.against === 'timestamp' && found.rules.length === 8,
  },
  {
    shape: 'a trace of every rule, with BIT’s and COMB’s average positions',
    args: ['--replay', '-', '--trace', '4', '--compare', 'all'],
    input: '3 5 3 5',
    shows: found =>
      found.trace?.some(search => search.rules.some(({ position }) => !Number.isInteger(position))) === true,
  },
  {
    shape: 'a replay with tokens skipped, ended at 0',
    args: ['--replay', '-'],
    input: `${'x '.repeat(30)}3 4 5 0 7`,
    shows: found =>
      found.settings.replay?.ended_at_zero === true && found.warnings.some(({ kind }) => kind === 'skipped-more'),
  },
  {
    shape: 'a replay of many numbers, with only bounds of the best possible',
    args: ['--replay', '-', '--size', '40'],
    input: typed(300, 40),
    shows: found => found.best_possible.kind === 'bounds',
  },
  { shape: 'a trace', args: ['--trace', '20'], shows: found => found.trace?.length === 20 },
  {
    shape: 'a trace of a replay',
    args: ['--replay', '-', '--trace', '5'],
    input: '3 5 7 2 6',
    shows: found => found.trace?.every(search => search.best_possible) === true,
  },
  {
    shape: 'a trace of a long replay, with no optimal strategy to show',
    args: ['--replay', '-', '--size', '40', '--trace', '300'],
    input: typed(300, 40),
    shows: found => found.best_possible.kind === 'bounds' && !found.trace?.[0].best_possible,
  },
];

test(
  'the findings and traces the tool writes are as their schema says, and it says no more',
  { timeout: 60_000 },
  () => {
    const valid = /** @type {import('ajv').ValidateFunction<Findings>} */ (ajv.compile(findingsSchema));
    const folder = scratchFolder('ts-schema-');
    /** @type {Seen} */
    const seen = new Map();
    for (const { shape, args, input, shows } of Cases) {
      const file = path.join(folder, 'findings.json');
      const run = spawnSync(native, [...args, '--json', file], { input: input ?? '', timeout: 30_000 });
      assert.equal(run.status, 0, `${shape}: ${run.stderr}`);
      const found = JSON.parse(fs.readFileSync(file, 'utf8'));
      assert.ok(valid(found), `${shape}: ${ajv.errorsText(valid.errors, { separator: '\n' })}`);
      assert.ok(shows(found), `${shape}: the findings are not of the shape this setting is here for`);
      noteFields(findingsSchema, findingsSchema, found, '#', seen);
    }
    assert.deepEqual(neverBoth(seen), []);
  },
);

test(
  'the settings and rules the site ships are as their schema says, and it says no more',
  { timeout: 30_000 },
  async () => {
    const valid = ajv.compile(settingsSchema);
    const shipped = path.join(fromEnvironment('TS_SITE'), 'settings.js');
    const { default: list, rules } = await import(pathToFileURL(shipped).href);
    assert.ok(valid(list), ajv.errorsText(valid.errors, { separator: '\n' }));
    const validRules = ajv.compile({ $defs: settingsSchema.$defs, type: 'array', items: { $ref: '#/$defs/Rule' } });
    assert.ok(
      validRules(rules) && Array.isArray(rules) && rules.length > 0,
      ajv.errorsText(validRules.errors, { separator: '\n' }),
    );
    /** @type {Seen} */
    const seen = new Map();
    noteFields(settingsSchema, settingsSchema, list, '#', seen);
    assert.deepEqual(neverBoth(seen), []);
  },
);
