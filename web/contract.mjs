// Writes contract.js, the values the page's scripts share with the C++, from their C++
// declarations: the table's size, the program's texts that the page reads in its output, the
// descriptors of the explorer's computation, the room for Asyncify's data, and how a block of
// the explorer's runs writes out its sums. The web build writes the site's copy with it, and
// the type check one of its own, so that neither needs the other. Run:
//   node contract.mjs OUTPUT      writes the script
//   node contract.mjs --sources   prints the headers it reads, one a line, for the build
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const Project = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

// Each header, from the top of the project, with the names read from it, and the comment
// its part of the script opens with.
const Parts = [
  {
    header: 'src/transposition_search.h',
    comment: 'How many numbers the table holds: 1 to TableSize.',
    names: ['TableSize'],
  },
  {
    header: 'src/dialogue_texts.h',
    comment: "The program's texts, as it writes them.",
    names: ['Heading', 'Prompt', 'LocationText', 'ClosingMessage'],
  },
  {
    header: 'web/wasm/page_contract.h',
    comment: 'What the page and the programs compiled for it agree on.',
    names: [
      'ResultsDescriptor',
      'ErrorsDescriptor',
      'CsvDescriptor',
      'SvgDescriptor',
      'ProgressDescriptor',
      'JsonDescriptor',
      'BlocksDescriptor',
      'AsyncifyDataSize',
    ],
  },
  {
    header: 'tools/explore/computation/statistics.h',
    comment: "A sum of runs' figures written out as numbers: how many, and where each part is.",
    names: ['RunSumsNumbers', 'RunSumsSumAt', 'RunSumsSquaresAt', 'RunSumsLeastAt', 'RunSumsGreatestAt'],
  },
];

/**
 * The value of the one declaration "constexpr <type> name = <value>;" in `text`, as
 * JavaScript source: a string literal with no escape but \n, which JavaScript reads as C++
 * does, or a whole number. Anything else is refused, as a value the script could misread.
 * @param {string} text @param {string} name @param {string} where the header, for the refusal
 */
export function declared(text, name, where) {
  const count = text.match(new RegExp(`constexpr [a-z:_ ]+ ${name} =`, 'g'))?.length ?? 0;
  const found = text.match(
    new RegExp(`constexpr [a-z:_ ]+ ${name} =[ \\n]+("[^"\\\\\\n]*(?:\\\\n[^"\\\\\\n]*)*"|[0-9]+);`),
  );
  if (count !== 1 || !found)
    throw new Error(`${where}: no single declaration of ${name} as a plain string or a number`);
  return found[1];
}

/** The script, from the headers as they are now. */
export function contractScript() {
  const names = Parts.map(({ header }) => path.basename(header));
  let script =
    "// The values the page's scripts share with the C++, written by the build from their C++\n" +
    `// declarations in ${names.slice(0, -1).join(', ')} and ${names.at(-1)}, which are the\n` +
    '// ones to edit.\n';
  for (const { header, comment, names } of Parts) {
    const text = fs.readFileSync(path.join(Project, header), 'utf8');
    script += `\n// ${comment}\n`;
    for (const name of names) script += `export const ${name} = ${declared(text, name, header)};\n`;
  }
  return script;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [output] = process.argv.slice(2);
  if (!output) throw new Error('usage: node contract.mjs OUTPUT, or node contract.mjs --sources');
  if (output === '--sources') {
    console.log(Parts.map(({ header }) => path.join(Project, header)).join('\n'));
  } else {
    fs.mkdirSync(path.dirname(output), { recursive: true });
    fs.writeFileSync(output, contractScript());
  }
}
