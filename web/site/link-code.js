// A link drawn as a QR code, for a class to open from a projector with their phones'
// cameras: built in the page from the address alone, with nothing fetched or sent.
import qrcode from './qrcode/qrcode.mjs';

const Svg = 'http://www.w3.org/2000/svg';
// The quiet zone round a code, in modules, that a reader needs to find it.
const Margin = 4;

/**
 * The code for `address` as an SVG picture, its dark modules one path; null where the
 * address is too long for a QR code to hold.
 * @param {string} address
 * @returns {SVGSVGElement | null}
 */
export function linkCode(address) {
  // Error correction M: a projected code survives a glare or a dim spot of the screen.
  const code = qrcode(0, 'M');
  try {
    code.addData(address, 'Byte');
    code.make();
  } catch {
    return null;
  }
  const count = code.getModuleCount();
  const size = count + 2 * Margin;
  let shape = '';
  for (let row = 0; row < count; row += 1) {
    for (let column = 0; column < count; column += 1) {
      if (code.isDark(row, column)) shape += `M${column + Margin} ${row + Margin}h1v1h-1z`;
    }
  }
  const picture = document.createElementNS(Svg, 'svg');
  picture.setAttribute('viewBox', `0 0 ${size} ${size}`);
  picture.setAttribute('shape-rendering', 'crispEdges');
  const ground = document.createElementNS(Svg, 'rect');
  ground.setAttribute('width', String(size));
  ground.setAttribute('height', String(size));
  ground.setAttribute('fill', '#fff');
  const modules = document.createElementNS(Svg, 'path');
  modules.setAttribute('d', shape);
  modules.setAttribute('fill', '#000');
  picture.append(ground, modules);
  return picture;
}
