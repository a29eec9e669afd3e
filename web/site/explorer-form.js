// The explorer's form: its fields drawn from the explorer's list of settings, those the
// chosen pattern uses shown, and the settings read from it as they are to be sent.
import settingsList, { rules } from './settings.js';

/**
 * A setting the form shows, as the explorer's list of settings gives it: its name on the
 * command line, its label and hint, its default, a number field's range (whole numbers only
 * where `whole`), a menu's words, and the patterns it belongs to (all where there are none).
 * @typedef {object} FieldSetting
 * @property {string} name
 * @property {string} label
 * @property {string} hint
 * @property {string} default
 * @property {number} [min]
 * @property {number} [max]
 * @property {boolean} [whole]
 * @property {string[]} words
 * @property {string[]} [patterns]
 */

/** @type {(value: unknown) => value is string[]} */
const isWords = value => Array.isArray(value) && value.every(word => typeof word === 'string');

// The settings the form shows, read from the explorer's list of settings (`settingsList`, as its
// computation prints it on --settings), or null where the list is not one the form can be
// drawn from: each field a menu of words or a number field with its range, the pattern a
// menu among them.
/**
 * @param {unknown} list
 * @returns {FieldSetting[] | null}
 */
export function formFields(list) {
  if (!Array.isArray(list)) return null;
  /** @type {FieldSetting[]} */
  const fields = [];
  for (const entry of list) {
    if (typeof entry !== 'object' || entry === null) return null;
    /** @type {Record<string, unknown>} */
    const setting = entry;
    if (setting.page !== 'field') continue;
    const { name, label, hint, min, max, whole, words, patterns } = setting;
    const texts = [name, label, hint, setting.default].every(text => typeof text === 'string');
    const range = typeof min === 'number' && typeof max === 'number' && min <= max;
    if (!texts || !isWords(words) || (patterns !== undefined && !isWords(patterns))) return null;
    if (whole !== undefined && typeof whole !== 'boolean') return null;
    if (!words.length && !range) return null;
    fields.push(/** @type {FieldSetting} */ (setting));
  }
  return fields.some(({ name, words }) => name === 'pattern' && words.length) ? fields : null;
}

export const UnreadableSettings =
  "The explorer's settings could not be read, so it cannot run on this page. Reloading the page may help.";

// What each menu's choices say to a teacher; a choice the page has no words for shows its
// own, and a menu whose default is none has a first choice that leaves it to the explorer.
/** @type {Record<string, string>} */
const ChoiceWords = {
  zipf: 'Zipf: the small numbers far more often',
  uniform: 'uniform: every number alike',
  geometric: 'geometric: each number less often than the one before',
  phases: 'phases: a few numbers at a time',
  alternate: 'alternate: the last two in turn',
  adversary: 'adversary: always the number a rule has put last',
  usual: 'the usual five',
  all: 'all eight: BIT, TIMESTAMP and COMB too',
  log: 'the first searches spread out (log)',
  linear: 'every stretch of searches alike (linear)',
};
const LeftToTheExplorer = 'whichever suits the pattern';
/** @param {string} word a menu's choice, as a link holds it */
export const choiceWords = word =>
  word === '' ? LeftToTheExplorer : (ChoiceWords[word] ?? rules.find(({ key }) => key === word)?.name ?? word);

// The form's field for `setting`: its label around its control and its hint, which the
// control names as its description (the hint is hidden from a screen reader, which hears it
// there).
/** @param {FieldSetting} setting */
function fieldElement(setting) {
  const label = document.createElement('label');
  const hintId = `hint-${setting.name}`;
  /** @type {HTMLInputElement | HTMLSelectElement} */
  let control;
  if (setting.words.length) {
    label.className = 'menu';
    control = document.createElement('select');
    const choices = [...(setting.default === '' ? [''] : []), ...setting.words];
    control.append(...choices.map(word => new Option(choiceWords(word), word)));
  } else {
    control = document.createElement('input');
    control.type = 'number';
    control.min = String(setting.min);
    control.max = String(setting.max);
    if (!setting.whole) control.step = 'any';
  }
  control.name = setting.name;
  control.setAttribute('aria-describedby', hintId);
  if (control instanceof HTMLInputElement) control.defaultValue = setting.default;
  else control.value = setting.default;
  const hint = document.createElement('small');
  hint.className = 'hint';
  hint.setAttribute('aria-hidden', 'true');
  hint.id = hintId;
  hint.textContent = setting.hint;
  label.append(`${setting.label} `, control, hint);
  return label;
}

// Whether `field` can show `value` as it stands: a menu one of its choices, a number field
// a number as the page writes numbers ("12", "0.5", "1e3"), finite; any other field anything.
/**
 * @param {HTMLInputElement | HTMLSelectElement} field
 * @param {string} value
 */
function fieldHolds(field, value) {
  if (field instanceof HTMLSelectElement) return [...field.options].some(option => option.value === value);
  if (field.type !== 'number') return true;
  return /^-?(?:\d+(?:\.\d+)?|\.\d+)(?:[eE][-+]?\d+)?$/.test(value) && Number.isFinite(Number(value));
}

// The form's fields drawn into `form` from the list of settings, none where it cannot be
// read, with what the panel asks of them.
/** @param {HTMLFormElement} form */
export function explorerForm(form) {
  const fields = formFields(settingsList) ?? [];
  form.prepend(...fields.map(fieldElement));
  const known = new Set(fields.map(setting => setting.name));
  /** @param {string} name */
  const control = name => {
    const field = form.elements.namedItem(name);
    if (!(field instanceof HTMLInputElement || field instanceof HTMLSelectElement)) {
      throw new Error(`The explorer's form has no field "${name}".`);
    }
    return field;
  };
  /** @param {string} name */
  const labelOf = name => /** @type {HTMLLabelElement} */ (control(name).closest('label'));
  // Hides what the chosen pattern does not use; a hidden setting is not sent.
  const showSettingsOf = () => {
    const pattern = control('pattern').value;
    for (const { name, patterns } of fields) {
      labelOf(name).hidden = patterns !== undefined && !patterns.includes(pattern);
    }
  };
  // The settings shown, as [name, value] pairs; one whose default is none (the time axis)
  // is not sent while it is left at none, so that the computation chooses.
  /** @returns {[string, string][]} */
  const formSettings = () =>
    fields
      .filter(
        setting => !labelOf(setting.name).hidden && !(setting.default === '' && control(setting.name).value === ''),
      )
      .map(({ name }) => [name, control(name).value]);
  // A link's settings ([name, value] pairs, each one the form has), shown where they can be,
  // and whether the form holds each as it stands, within its range.
  // A menu is left on its choice where the link names none of its own: the computation
  // refuses the link's word, with a message, and the menu stays on a pattern it has.
  // A number field is given only a number it can hold: the browser would warn of any
  // other and show the field empty, and the field keeps its default instead.
  /** @param {[string, string][]} linked */
  const showLinked = linked => {
    for (const [name, value] of linked) {
      if (fieldHolds(control(name), value)) control(name).value = value;
    }
    showSettingsOf();
    return linked.every(([name, value]) => fieldHolds(control(name), value) && control(name).checkValidity());
  };
  return { fields, known, control, showSettingsOf, formSettings, showLinked };
}
