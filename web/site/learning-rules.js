// The rules a class compares, on the cost line and in the race's guess: the usual ones that
// learn the order as they go, named as the reports name them, the program's own rule first.
import { rules } from './settings.js';

export const LearningRules = rules.filter(rule => rule.learns && rule.usual);
