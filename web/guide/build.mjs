// Puts the teacher's guide (docs/teaching.md) into the page, as a section shown only when
// the address ends in #teaching, so that the guide and its links work wherever the page
// does: served, from the site's .zip, and in the one file opened from disk, where a guide
// beside it would be lost when the file is handed out alone. The guide's links are the
// page's own address with settings after it (?pattern=...#explorer), or a part of it.
// Run from the web build: node guide/build.mjs INDEX.html GUIDE.md OUTPUT.html
import fs from 'node:fs';

const [index, guide, output] = process.argv.slice(2);
const Marker = "<!-- The teacher's guide goes here, from docs/teaching.md. -->";

/** @param {string} text */
const escape = text => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

// The guide's Markdown is plain: code, bold, emphasis and links within a line. Only links
// within the page itself are allowed, as the page's policy would stop any other.
/** @param {string} text */
function inline(text) {
  return escape(text)
    .replace(/`([^`]+)`/g, '<code>$1</code>')
    .replace(/\*\*([^*]+)\*\*/g, '<strong>$1</strong>')
    .replace(/\*([^*]+)\*/g, '<em>$1</em>')
    .replace(/\[([^\]]+)\]\(([^)]+)\)/g, (whole, words, href) => {
      if (!/^[?#]/.test(href)) throw new Error(`the guide links outside the page: ${href}`);
      return `<a href="${href}">${words}</a>`;
    });
}

// Headings a level down, as the page has its own h1: # becomes h2, ## h3. Paragraphs are
// separated by blank lines; a list's items start with "- " and go on indented.
/** @param {string} markdown */
function html(markdown) {
  const out = [];
  for (const block of markdown.trim().split(/\n\s*\n/)) {
    const heading = /^(#+) (.*)$/.exec(block);
    if (heading) {
      const level = heading[1].length + 1;
      // Each step by its number, for Back to come to the step a link was followed from.
      const step = /^(\d+)\. /.exec(heading[2]);
      const id = level === 2 ? ' id="teaching-heading"' : step ? ` id="teaching-step-${step[1]}"` : '';
      out.push(`<h${level}${id}>${inline(heading[2])}</h${level}>`);
    } else if (block.startsWith('- ')) {
      const items = block.split(/\n(?=- )/).map(item => `<li>${inline(item.slice(2).replace(/\n\s+/g, ' '))}</li>`);
      out.push(`<ul>\n${items.join('\n')}\n</ul>`);
    } else {
      out.push(`<p>${inline(block.replace(/\n/g, ' '))}</p>`);
    }
  }
  return out.join('\n');
}

const page = fs.readFileSync(index, 'utf8');
if (!page.includes(Marker)) throw new Error(`${index} has no place for the guide`);
const section = `<section id="teaching" class="guide" aria-labelledby="teaching-heading">\n${html(fs.readFileSync(guide, 'utf8'))}\n</section>`;
fs.writeFileSync(
  output,
  page.replace(Marker, () => section),
);
