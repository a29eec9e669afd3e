// The page's elements by id, each of the kind the script takes it for: a page whose markup
// lacks one, or has another kind there, fails at once and names it, rather than later,
// somewhere else, on a null.

/**
 * @template {Element} T
 * @param {string} id
 * @param {{ new (): T, name: string }} kind such as HTMLButtonElement
 * @returns {T}
 */
export function byId(id, kind) {
  const found = document.getElementById(id);
  if (!(found instanceof kind)) throw new Error(`The page has no ${kind.name} with the id "${id}".`);
  return found;
}
