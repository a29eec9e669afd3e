// The table drawn large beside the terminal, for a class on a projector. It shows only what
// the program itself wrote: each table line, and the location line of the turn. Which cells
// exchanged is read off two successive table lines, never worked out here.

const LocationLine = 'The Location of The Number In The Array Is: ';
// A location line, or a table line ("-", a value, "-" for every cell); both end with a
// line end, which is how a line split between two writes is known to be whole.
const Reported = new RegExp(`(${LocationLine}\\d+)\\n|((?:-\\d+-)+)\\n`, 'g');
const KeptTail = 4096; // far longer than any line the program writes

export class TableView {
  #pending = '';
  #decoder = new TextDecoder();
  #location = null;
  #values = [];

  constructor({ cells, location }) {
    this.cells = cells;
    this.location = location;
  }

  reset() {
    this.#pending = '';
    this.#decoder = new TextDecoder();
    this.#location = null;
    this.#values = [];
    this.cells.replaceChildren();
    this.location.textContent = '';
  }

  // Takes the next bytes the program wrote to standard output.
  feed(bytes) {
    this.#pending += this.#decoder.decode(bytes, { stream: true });
    let consumed = 0;
    for (const match of this.#pending.matchAll(Reported)) {
      if (match[1]) this.#location = match[1];
      else this.#show(match[2].slice(1, -1).split('--'));
      consumed = match.index + match[0].length;
    }
    this.#pending = this.#pending.slice(consumed).slice(-KeptTail);
  }

  #show(values) {
    const before = this.#values;
    this.#values = values;
    const moved = values.filter((value, position) => before.length && before[position] !== value);
    const found = this.#location && Number(this.#location.slice(LocationLine.length));
    this.#draw(values, Number.isInteger(found) ? Math.max(found - 1, 0) : -1, moved);
    this.location.textContent = this.#location ?? (before.length ? 'No location line: the number is not in the table.' : '');
    this.#location = null;
  }

  // Cells are kept per value, so a number's cell travels to its new place.
  #draw(values, foundPosition, moved) {
    const old = new Map([...this.cells.children].map((cell) => [cell.dataset.value, cell]));
    const from = new Map([...old].map(([value, cell]) => [value, cell.getBoundingClientRect()]));
    const cells = values.map((value, position) => {
      const cell = old.get(value) ?? newCell(value);
      cell.classList.toggle('found', position === foundPosition);
      cell.querySelector('.position').textContent = position;
      return cell;
    });
    this.cells.replaceChildren(...cells);
    if (matchMedia('(prefers-reduced-motion: reduce)').matches) return;
    for (const value of moved) slide(old.get(value), from.get(value));
  }
}

function newCell(value) {
  const cell = document.createElement('li');
  cell.className = 'cell';
  cell.dataset.value = value;
  const number = document.createElement('span');
  number.className = 'value';
  number.textContent = value;
  const position = document.createElement('span');
  position.className = 'position';
  cell.append(number, position);
  return cell;
}

// Slides a cell from where it stood to where it stands now.
function slide(cell, from) {
  if (!cell || !from) return;
  const to = cell.getBoundingClientRect();
  const offset = from.left - to.left;
  if (!offset) return;
  cell.animate([{ transform: `translateX(${offset}px)` }, { transform: 'none' }], {
    duration: 350,
    easing: 'ease-in-out',
  });
}
