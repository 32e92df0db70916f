// A live miniature of a theme: its custom properties on the element itself and
// its shape and scroll-bar rules scoped to it, so it shows the theme without
// touching the page around it.
import { useLayoutEffect, useMemo, useRef, type CSSProperties } from 'react';
import { writeRules } from '../../../shell/theme/apply';
import { BUILT_IN_REGISTRY, LITERARY_DARK } from '../../../shell/theme/builtins';
import { cssAttributeString, themeDeclarationList, themeScrollbarRules, themeShapeRules, type ThemeRule } from '../../../shell/theme/css';
import { resolveTheme } from '../../../shell/theme/resolve';
import { sanitizeResolvedTheme } from '../../../shell/theme/sanitize';
import type { ResolvedTheme, ThemeDefinition, ThemeRegistry } from '../../../shell/theme/types';

function checkedTheme(theme: ThemeDefinition, registry: ThemeRegistry): ResolvedTheme {
  try {
    return sanitizeResolvedTheme(resolveTheme(theme, registry)).theme;
  } catch {
    return LITERARY_DARK;
  }
}

/** The rules with every selector of each list put under the miniature's own attribute. */
export function scopedRules(rules: readonly ThemeRule[], previewId: string): ThemeRule[] {
  const scope = `[data-theme-preview=${cssAttributeString(previewId)}]`;
  return rules.map((rule) => ({
    selector: rule.selector
      .split(',')
      .map((selector) => `${scope} ${selector.trim()}`)
      .join(','),
    declarations: rule.declarations,
  }));
}

export function ThemeMiniature({ theme, registry = BUILT_IN_REGISTRY }: { theme: ThemeDefinition; registry?: ThemeRegistry }) {
  const resolved = useMemo(() => checkedTheme(theme, registry), [theme, registry]);
  const style = useMemo(() => Object.fromEntries(themeDeclarationList(resolved)) as CSSProperties, [resolved]);
  const sheet = useRef<HTMLStyleElement | null>(null);
  useLayoutEffect(() => {
    if (sheet.current) writeRules(sheet.current, scopedRules([...themeShapeRules(resolved), ...themeScrollbarRules(resolved)], theme.id));
  }, [resolved, theme.id]);
  return (
    <div className="qs-theme-preview qs-theme-preview--card" data-theme-preview={theme.id} style={style} aria-hidden="true">
      <style ref={sheet} />
      <div className="qs-theme-preview__toolbar">
        <span className="qs-theme-preview__brand">Quillstead</span>
        <span className="qs-btn qs-btn--ghost qs-btn--xs">Aa</span>
        <span className="qs-btn qs-btn--ghost qs-btn--xs">✦</span>
      </div>
      <div className="qs-theme-preview__body">
        <div className="qs-panel qs-theme-preview__side">
          <span className="qs-theme-preview__side-title">Scenes</span>
          <span>Chapter 1</span>
          <span>Chapter 2</span>
        </div>
        <div className="qs-theme-preview__main">
          <span className="qs-btn qs-btn--primary qs-btn--xs">Write</span>
          <div className="qs-theme-preview__canvas">
            <svg className="qs-theme-preview__edge" viewBox="0 0 100 10" preserveAspectRatio="none" role="presentation">
              <line x1="0" y1="5" x2="100" y2="5" stroke="var(--qs-canvas-edge-color)" strokeWidth="2" />
            </svg>
            <span className="qs-theme-preview__node">Scene</span>
            <span className="qs-theme-preview__node">Idea</span>
          </div>
          <p className="qs-theme-preview__text">The rain kept time with the clock on the mantel.</p>
        </div>
      </div>
    </div>
  );
}
