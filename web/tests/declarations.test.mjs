// What the contract script (contract.mjs) reads from a C++ header as a value the page shares:
// one declaration of a plain string or a whole number, taken as it is written, and anything
// it could misread refused, so that the page never holds a value the C++ does not. Needs no
// build. Run: node --test declarations.test.mjs
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { declared } from '../contract.mjs';

const Taken = [
  ['a whole number', 'inline constexpr std::size_t Name = 11;', '11'],
  ['a string', 'inline constexpr std::string_view Name = "The Table: ";', '"The Table: "'],
  ['a string with line breaks', 'constexpr std::string_view Name = "\\nEnter <1...11>\\n";', '"\\nEnter <1...11>\\n"'],
  ['a value on the next line', 'inline constexpr std::string_view Name =\n    "a prompt";', '"a prompt"'],
  ['beside others', 'constexpr int NameLength = 4;\nconstexpr int Name = 2;\nconstexpr int OtherName = 3;', '2'],
];
const Refused = [
  ['none', 'constexpr int Other = 1;'],
  ['two', 'constexpr int Name = 1;\nconstexpr int Name = 2;'],
  ['a quote escaped', 'constexpr std::string_view Name = "say \\"yes\\"";'],
  ['another escape', 'constexpr std::string_view Name = "a\\tb";'],
  ['a computed value', 'constexpr int Name = Other * 2;'],
  ['a negative number', 'constexpr int Name = -1;'],
];

test('a single plain declaration is taken as it is written', { timeout: 10_000 }, () => {
  for (const [what, text, value] of Taken) assert.equal(declared(text, 'Name', 'header.h'), value, what);
});

test('no declaration, two, or a value that could be misread is refused, naming the header', { timeout: 10_000 }, () => {
  for (const [what, text] of Refused) {
    assert.throws(() => declared(text, 'Name', 'header.h'), /^Error: header\.h: no single declaration of Name/, what);
  }
});
