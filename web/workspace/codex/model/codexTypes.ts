// The built-in entry types and the project's own, and how each is shown.
import type { LocalCodexCustomType } from '../../../data/functions';

export const ALL_TYPES = 'all';
export const CUSTOM_TYPE_MAX_LENGTH = 25;

export interface BuiltInType {
  id: string;
  /** Dictionary keys of the filter label, the type label and the badge. */
  filterKey: string;
  labelKey: string;
  badgeKey: string;
  colorClass: string;
  dotClass: string;
}

export const BUILT_IN_TYPES: readonly BuiltInType[] = [
  { id: 'character', filterKey: 'codex.characters', labelKey: 'codex.character', badgeKey: 'codex.badgeCharacter', colorClass: 'c-gold', dotClass: 'gold-bg' },
  { id: 'location', filterKey: 'codex.locations', labelKey: 'codex.location', badgeKey: 'codex.badgeLocation', colorClass: 'c-blue', dotClass: 'blue-bg' },
  { id: 'lore', filterKey: 'codex.lore', labelKey: 'codex.lore', badgeKey: 'codex.badgeLore', colorClass: 'c-sage', dotClass: 'sage-bg' },
  { id: 'item', filterKey: 'codex.items', labelKey: 'codex.item', badgeKey: 'codex.badgeItem', colorClass: 'c-rust', dotClass: 'rust-bg' },
];

const BUILT_IN_BY_ID = new Map(BUILT_IN_TYPES.map((type) => [type.id, type]));
const CUSTOM_COLOR_CLASS = 'c-blue';
export const CUSTOM_DOT_CLASS = 'gray-bg';
export const ALL_DOT_CLASS = 'gray-bg';

export interface TypeLook {
  label: string;
  badge: string;
  colorClass: string;
}

/** How an entry of this type is labelled; a custom type shows its own label and its first three letters. */
export function typeLook(type: string, t: (key: string) => string): TypeLook {
  const builtIn = BUILT_IN_BY_ID.get(type);
  if (builtIn) return { label: t(builtIn.labelKey), badge: t(builtIn.badgeKey), colorClass: builtIn.colorClass };
  return { label: type, badge: [...type].slice(0, 3).join('').toLocaleUpperCase(), colorClass: CUSTOM_COLOR_CLASS };
}

export interface TypeOption {
  value: string;
  label: string;
}

/** Every type an entry can take, built-in first; a type no longer listed stays choosable for the entry that has it. */
export function typeOptions(customTypes: readonly LocalCodexCustomType[], t: (key: string) => string, current?: string): TypeOption[] {
  const options = [
    ...BUILT_IN_TYPES.map((type) => ({ value: type.id, label: t(type.labelKey) })),
    ...customTypes.map((type) => ({ value: type.label, label: type.label })),
  ];
  if (current && !options.some((option) => option.value === current)) options.push({ value: current, label: current });
  return options;
}

export type CustomTypeCheck = { ok: true; label: string } | { ok: false; error: 'blank' | 'tooLong' | 'duplicate' };

/** A new type's name: not blank, at most 25 characters, unlike every type name ignoring case. */
export function checkCustomTypeLabel(input: string, customTypes: readonly LocalCodexCustomType[]): CustomTypeCheck {
  const label = input.trim();
  if (!label) return { ok: false, error: 'blank' };
  if ([...label].length > CUSTOM_TYPE_MAX_LENGTH) return { ok: false, error: 'tooLong' };
  const taken = [...BUILT_IN_TYPES.map((type) => type.id), ...customTypes.map((type) => type.label)].map((name) => name.toLowerCase());
  if (taken.includes(label.toLowerCase())) return { ok: false, error: 'duplicate' };
  return { ok: true, label };
}
