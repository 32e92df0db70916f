// Turning a stored theme into the full token set: follow `extends`, merge the
// chain, then lay it over the base theme.
import { BUILT_IN_REGISTRY, LITERARY_DARK } from './builtins';
import { deepMerge, isPlainObject } from './merge';
import { ThemeResolveError, type ResolvedTheme, type ThemeDefinition, type ThemeRegistry } from './types';

function themeChain(theme: ThemeDefinition, registry: ThemeRegistry): ThemeDefinition[] {
  const chain: ThemeDefinition[] = [];
  const seen = new Set<string>();
  let current: ThemeDefinition | undefined = theme;
  while (current) {
    if (seen.has(current.id)) {
      throw new ThemeResolveError('CYCLE', `Theme extends cycle at "${current.id}"`);
    }
    seen.add(current.id);
    chain.unshift(current);
    const baseId: string | undefined = current.extends;
    if (baseId === undefined || baseId === '') break;
    const base: ThemeDefinition | undefined = Object.prototype.hasOwnProperty.call(registry, baseId)
      ? registry[baseId]
      : undefined;
    if (!base) {
      throw new ThemeResolveError('MISSING_BASE', `Missing base theme "${baseId}" for "${current.id}"`);
    }
    current = base;
  }
  return chain;
}

export function resolveTheme(theme: ThemeDefinition, registry: ThemeRegistry = BUILT_IN_REGISTRY): ResolvedTheme {
  const identity = { schemaVersion: 2 as const, id: theme.id, name: theme.name, group: theme.group };
  let merged: Record<string, unknown> = { ...identity };
  for (const member of themeChain(theme, registry)) {
    merged = deepMerge(merged, { ...member, ...identity });
  }
  delete merged.extends;
  const full = deepMerge(LITERARY_DARK as unknown as Record<string, unknown>, merged) as unknown as ResolvedTheme;

  const typography = { ...full.typography, fontFaces: Array.isArray(full.typography?.fontFaces) ? full.typography.fontFaces : [] };
  const edge = full.canvas.edge;
  return {
    ...full,
    ...identity,
    typography,
    motion: { ...full.motion, reducedMotion: full.motion.reducedMotion ?? 'respect' },
    canvas: {
      edge: { style: edge.style, width: edge.width, color: edge.color, dash: edge.dash ?? '' },
      node: full.canvas.node,
      grid: full.canvas.grid,
    },
    icons: { ...full.icons, weight: full.icons.weight ?? 'regular', strokeWidth: full.icons.strokeWidth ?? 1.5 },
    cssVars: isPlainObject(full.cssVars) ? (full.cssVars as Record<string, string>) : {},
  };
}
