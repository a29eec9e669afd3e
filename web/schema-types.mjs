// Writes the page's types for the JSON it reads, from the schemas that describe that JSON, so
// that the layout is written down once: the explorer's findings (findings.d.ts, from the
// schema beside the manual) and its list of settings (settings.d.ts, the type of the
// settings.js the build ships, from the schema beside settings.mjs). Run by the type check:
//   node schema-types.mjs FOLDER
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { compile } from 'json-schema-to-typescript';

const Web = path.dirname(fileURLToPath(import.meta.url));
// Each schema, and what its declarations end with: the settings are a module's default.
const Written = [
  { file: 'findings.d.ts', schema: path.join(Web, '..', 'docs', 'findings.schema.json'), after: '' },
  {
    file: 'settings.d.ts',
    schema: path.join(Web, 'settings.schema.json'),
    after: 'declare const list: SettingsList;\nexport default list;\nexport declare const rules: Rule[];\n',
  },
];

/** @type {Record<string, string[]>} */
const alsoWritten = { 'settings.d.ts': ['Rule'] };

// What the types hold: each object's fields, which of them it always has, and each field's
// type. What the schemas say of fields together (a trace has no rows, a checkpoint has a
// search, bounds have an upper_by) is theirs to check of the data, and is left out here, as
// a type that told it would be a union the page's code could not narrow; an alternative of
// types for one field is written with anyOf, which is kept. A list's least length goes too.
const ConditionsOnly = [
  'if',
  'then',
  'else',
  'not',
  'oneOf',
  'allOf',
  'dependentRequired',
  'dependentSchemas',
  'minItems',
];
/** @param {unknown} schema @returns {unknown} */
function withoutConditions(schema) {
  if (Array.isArray(schema)) return schema.map(withoutConditions);
  if (typeof schema !== 'object' || schema === null) return schema;
  return Object.fromEntries(
    Object.entries(schema)
      .filter(([key]) => !ConditionsOnly.includes(key))
      .map(([key, value]) => [key, withoutConditions(value)]),
  );
}

const [folder] = process.argv.slice(2);
if (!folder) throw new Error('usage: node schema-types.mjs FOLDER');
fs.mkdirSync(folder, { recursive: true });
for (const { file, schema, after } of Written) {
  const read = JSON.parse(fs.readFileSync(schema, 'utf8'));
  const banner = `// Written by schema-types.mjs from ${path.relative(Web, schema)}, which is the one to edit.`;
  const types = await compile(
    /** @type {import('json-schema-to-typescript').JSONSchema} */ (withoutConditions(read)),
    read.title,
    { bannerComment: banner, additionalProperties: false },
  );
  // A definition no root field refers to (the settings' Rule, settings.js's second export) is
  // written as a type of its own.
  const loose = [];
  for (const name of alsoWritten[file] ?? []) {
    const definition = { ...read.$defs[name], $defs: read.$defs };
    loose.push(
      await compile(/** @type {any} */ (withoutConditions(definition)), name, {
        bannerComment: '',
        additionalProperties: false,
      }),
    );
  }
  fs.writeFileSync(path.join(folder, file), types + loose.join('') + after);
}
