import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { BUILT_IN_REGISTRY, BUILT_IN_THEMES } from './builtins';
import { PAPER_LIGHT_CSS_VARS } from './paperLightVars';
import { resolveTheme } from './resolve';
import { sanitizeResolvedTheme } from './sanitize';

const SHEET = readFileSync(join(__dirname, '../../ui/styles/tokens.css'), 'utf8');
const SHEET_PROPERTIES = new Set([...SHEET.matchAll(/^\s*(--[\w-]+)\s*:/gm)].map((m) => m[1]));

const words = (line: string) => line.trim().split(/\s+/);

// paper-light's re-coloured properties by family. Where the design's family
// counts and its total of 279 disagree (they add up to 284) the total holds:
// the legacy aliases are the 26 named from --bg to --shadow-md, and buttons,
// toasts and chat keep only the properties whose dark value would show.
const PAPER_FAMILIES: Array<[family: string, names: string[]]> = [
  ['core', words(`--qs-bg --qs-bg2 --qs-bg-start --qs-bg-end --qs-bg-opaque-95 --qs-panel --qs-panel2 --qs-line
    --qs-text --qs-text-alt --qs-text-meta --qs-muted --qs-gold --qs-gold2 --qs-sage --qs-rust --qs-blue --qs-lime`)],
  ['lime tints', words('--qs-lime-glow-12 --qs-lime-tint-15 --qs-lime-text')],
  ['gold glows', words(`--qs-glow-gold-06 --qs-glow-gold-08 --qs-glow-gold-10 --qs-glow-gold-15 --qs-glow-gold-16
    --qs-glow-gold-25 --qs-glow-gold-40`)],
  ['borders', words(`--qs-border-gold-18 --qs-border-gold-25 --qs-border-gold-35 --qs-border-gold-45
    --qs-border-gold-55 --qs-border-gold-70 --qs-border-08 --qs-border-12`)],
  ['heat map', words('--qs-heatmap-1 --qs-heatmap-2 --qs-heatmap-3 --qs-heatmap-4')],
  ['shadows', words('--qs-shadow-lg --qs-shadow-md')],
  ['amber', words('--qs-amber --qs-amber-rgb')],
  ['input wrap', words('--qs-input-wrap-bg --qs-input-wrap-filled-bg --qs-input-wrap-border')],
  ['edge note', words('--qs-edge-note-bg --qs-edge-note-color')],
  ['buttons', words(`--qs-btn-secondary-bg --qs-btn-secondary-border --qs-btn-secondary-color --qs-btn-secondary-hover
    --qs-btn-ghost-color --qs-btn-ghost-hover`)],
  ['list rows', words('--qs-list-row-bg --qs-list-row-hover --qs-list-row-active')],
  ['codex', words(`--qs-codex-card-bg --qs-codex-card-border --qs-codex-card-hover --qs-codex-tag-bg --qs-codex-tag-color
    --qs-codex-highlight --qs-codex-ai-voice-bg --qs-codex-ai-world-bg`)],
  ['settings inputs', words(`--qs-settings-input-bg --qs-settings-input-border --qs-settings-input-color
    --qs-settings-input-focus-border --qs-settings-input-placeholder`)],
  ['phrase sections', words(`--qs-phrase-section-bg --qs-phrase-section-border --qs-phrase-section-title
    --qs-phrase-section-hint --qs-phrase-section-active-bg --qs-phrase-section-active-border`)],
  ['progress track', words('--qs-progress-bar-track')],
  ['canvas', words(`--qs-canvas-edge-color --qs-canvas-node-fill --qs-canvas-grid-color --qs-canvas-bg
    --qs-canvas-node-bg --qs-canvas-node-border --qs-canvas-node-selected --qs-canvas-node-color --qs-canvas-group-bg
    --qs-canvas-handle --qs-canvas-selection-bg --qs-canvas-selection-border --qs-canvas-edge-label-bg
    --qs-canvas-edge-label-color --qs-canvas-picker-fill --qs-canvas-picker-stroke --qs-canvas-minimap-mask
    --qs-canvas-controls-bg --qs-canvas-controls-border --qs-canvas-controls-color --qs-canvas-controls-hover
    --qs-minimap-bg`)],
  ['timeline', words('--qs-timeline-line')],
  ['charts', words(`--qs-chart-line --qs-chart-area-fill-top --qs-chart-area-fill-bottom --qs-chart-grid --qs-chart-axis
    --qs-chart-label --qs-chart-bar --qs-chart-bar-alt --qs-chart-point --qs-chart-toggle-bg --qs-chart-toggle-active`)],
  ['comments', words('--qs-comment-bg --qs-comment-border --qs-comment-resolved')],
  ['AI review', words('--qs-ai-review-bg --qs-ai-review-border')],
  ['select', words(`--qs-select-bg --qs-select-color --qs-select-border --qs-select-option-hover
    --qs-select-option-selected`)],
  ['chips and segmented tabs', words(`--qs-chip-bg --qs-chip-border --qs-chip-active-bg --qs-chip-active-border
    --qs-chip-color --qs-segtab-active-strong --qs-segtab-badge-color`)],
  ['overlays', words(`--qs-overlay-scrim --qs-overlay-light --qs-overlay-lighter --qs-overlay-hover --qs-overlay-06
    --qs-overlay-08 --qs-overlay-10 --qs-overlay-25`)],
  ['keyboard keys', words('--qs-kbd-bg')],
  ['legacy aliases', words(`--bg --bg-start --bg-end --panel --panel2 --line --text --text-alt --muted --gold --gold2
    --sage --sage-alt --blue --rust --rust-alt --rust-text --lime --glow-blue --glow-blue-strong --glow-gold
    --glow-gold-strong --glow-sage --glow-soft --shadow-lg --shadow-md`)],
  ['surfaces, accent and status', words(`--input-bg --surface --accent --qs-on-accent --qs-status-edits
    --qs-swatch-active-border`)],
  ['toolbar and tool dropdown', words(`--qs-toolbar-btn-color --qs-toolbar-btn-hover --qs-toolbar-btn-active-border
    --qs-toolbar-btn-active-color --qs-tool-dropdown-bg --qs-tool-dropdown-border --qs-tool-dropdown-color
    --qs-tool-dropdown-hover`)],
  ['bubble menu', words(`--qs-bubble-bg --qs-bubble-border --qs-bubble-color --qs-bubble-hover --qs-bubble-active-bg
    --qs-bubble-active-color --qs-bubble-divider --qs-bubble-swatch-border --qs-bubble-yellow`)],
  ['device rows', words('--qs-device-row-bg')],
  ['chat', words('--qs-chat-btn-bg --qs-chat-btn-color --qs-chat-btn-hover --qs-chat-btn-active-bg')],
  ['board columns', words('--qs-board-col-bg --qs-board-col-border')],
  ['toasts', words(`--qs-toast-bg --qs-toast-border --qs-toast-color --qs-toast-success --qs-toast-error
    --qs-toast-warning --qs-toast-info --qs-toast-shadow`)],
  ['modals', words('--qs-modal-overlay-bg --qs-modal-backdrop-bg --qs-modal-footer-border')],
  ['save status', words('--qs-save-status-color --qs-save-status-saved --qs-save-status-error')],
  ['calendar', words('--qs-calendar-today --qs-calendar-day-bg --qs-calendar-day-active')],
  ['tracker', words('--qs-tracker-bg')],
  ['diff', words('--qs-diff-ins-bg --qs-diff-del-bg --qs-diff-ins-color --qs-diff-del-color --qs-diff-eq-color')],
  ['chapter table', words('--qs-chapter-table-head-bg --qs-chapter-table-row-hover')],
  ['notification bell', words('--qs-notif-bell-hover-bg')],
  ['detail panel', words('--qs-detail-panel-bg --qs-detail-panel-border --qs-detail-panel-head-bg')],
  ['entry buttons', words(`--qs-entry-btn-bg --qs-entry-btn-border --qs-entry-btn-color --qs-entry-btn-hover
    --qs-entry-btn-active`)],
  ['elevation', words('--qs-elev-2')],
  ['toggles', words('--qs-toggle-btn-bg --qs-toggle-btn-border --qs-toggle-btn-color')],
  ['confirm modal', words('--qs-confirm-pre-bg --qs-confirm-pre-border')],
  ['comment marks', words(`--qs-comment-mark-bg --qs-comment-mark-border --qs-comment-mark-active-bg
    --qs-comment-mark-resolved-bg --qs-comment-mark-ai-bg`)],
  ['sync states', words(`--qs-sync-synced-bg --qs-sync-synced-border --qs-sync-synced-color --qs-sync-syncing-bg
    --qs-sync-syncing-border --qs-sync-syncing-color --qs-sync-conflict-bg --qs-sync-conflict-border
    --qs-sync-conflict-color --qs-sync-error-color`)],
  ['presence', words('--qs-presence-av-shadow')],
  ['skeletons', words('--qs-skeleton-base --qs-skeleton-shine --qs-skeleton-static')],
  ['tooltips', words('--qs-tooltip-bg --qs-tooltip-color')],
  ['focus ring', words('--qs-focus-visible-shadow')],
  ['disabled state', words('--qs-disabled-opacity --qs-disabled-color --qs-disabled-bg')],
  ['nav tab', words('--qs-nav-tab-disabled-opacity')],
  ['chat messages', words('--qs-chat-user-bg --qs-chat-user-border --qs-chat-ai-bg --qs-chat-ai-border')],
  ['chip spans', words('--qs-chip-span-bg --qs-chip-span-color')],
  ['placeholder opacity', words('--qs-placeholder-opacity')],
  ['scene cards', words('--qs-scene-card-bg --qs-scene-card-border --qs-scene-card-hover --qs-scene-card-active')],
  ['filters', words('--qs-filter-bg --qs-filter-border')],
  ['fields', words('--qs-field-bg --qs-field-border')],
  ['empty state', words('--qs-empty-state-gap')],
  ['--color-*', words('--color-accent --color-bg --color-text')],
];

describe('paper-light cssVars', () => {
  const names = Object.keys(PAPER_LIGHT_CSS_VARS);

  it('carries exactly the properties of its families', () => {
    const expected = PAPER_FAMILIES.flatMap(([, list]) => list);
    expect(new Set(expected).size).toBe(expected.length);
    expect([...names].sort()).toEqual([...expected].sort());
  });

  it('re-colours only properties the style sheet declares', () => {
    expect(names.filter((n) => !SHEET_PROPERTIES.has(n))).toEqual([]);
  });

  it('holds the values the design fixes', () => {
    const core = BUILT_IN_REGISTRY['paper-light'].color!;
    expect(PAPER_LIGHT_CSS_VARS).toMatchObject({
      '--qs-bg': core.bg,
      '--qs-bg2': core.bg2,
      '--qs-bg-start': core.bgStart,
      '--qs-bg-end': core.bgEnd,
      '--qs-panel': core.panel,
      '--qs-panel2': core.panel2,
      '--qs-line': core.line,
      '--qs-text': core.text,
      '--qs-text-alt': core.textAlt,
      '--qs-muted': core.muted,
      '--qs-gold': core.accent,
      '--qs-gold2': core.accent2,
      '--qs-lime': core.semantic!.success,
      '--qs-rust': core.semantic!.error,
      '--qs-blue': core.semantic!.info,
      '--qs-text-meta': '#5a5550',
      '--bg': '#f4f1e8',
      '--bg-start': '#f9f6ee',
      '--bg-end': '#e9e4d8',
      '--panel': 'var(--qs-panel)',
      '--line': 'rgba(0,0,0,.28)',
      '--text': '#1f1c18',
      '--text-alt': '#4a4641',
      '--muted': '#5a5550',
      '--gold': '#7f5b18',
      '--gold2': '#6b4d14',
      '--sage': '#3d6a5f',
      '--sage-alt': '#4d8b7a',
      '--blue': '#3b5e8d',
      '--rust': '#9a5b43',
      '--rust-alt': '#7a5043',
      '--rust-text': '#8a6244',
      '--lime': '#6a8f52',
      '--surface': '#f0ece0',
      '--accent': 'var(--qs-gold, var(--gold))',
      '--qs-overlay-scrim': 'rgba(0,0,0,0.35)',
      '--qs-modal-overlay-bg': 'rgba(60,50,40,.45)',
      '--qs-modal-backdrop-bg': 'rgba(80,65,50,.45)',
      '--qs-focus-visible-shadow': '0 0 0 4px rgba(127,91,24,.22)',
      '--qs-disabled-opacity': '.38',
      '--qs-select-bg': '#fff',
      '--qs-select-color': '#222',
      '--qs-diff-ins-bg': 'rgba(40, 167, 80, 0.15)',
      '--qs-diff-del-bg': 'rgba(200, 50, 50, 0.12)',
      '--qs-heatmap-1': 'rgba(127,91,24,0.25)',
      '--qs-heatmap-2': 'rgba(127,91,24,0.45)',
      '--qs-heatmap-3': 'rgba(127,91,24,0.7)',
      '--qs-heatmap-4': 'rgba(127,91,24,1)',
      '--qs-elev-2': '0 6px 20px rgba(0,0,0,.12)',
      '--color-accent': 'var(--qs-gold)',
      '--color-bg': 'var(--qs-bg)',
      '--color-text': 'var(--qs-text)',
    });
  });

  it('passes the value checks whole, in its own order', () => {
    const { theme, issues } = sanitizeResolvedTheme(resolveTheme(BUILT_IN_REGISTRY['paper-light']));
    expect(issues).toEqual([]);
    // the base's three --color-* keep their place first; the rest follow in the list's order
    const own = names.filter((n) => !n.startsWith('--color-'));
    expect(Object.keys(theme.cssVars)).toEqual(['--color-accent', '--color-bg', '--color-text', ...own]);
    expect(theme.cssVars).toEqual(PAPER_LIGHT_CSS_VARS);
  });
});

describe('the dark themes’ cssVars', () => {
  const ids = ['noir-ink', 'sapphire-night', 'sage-dusk', 'ember-rust'] as const;
  // — : not set by the theme; "as <name>": the theme's own value of that property.
  const table: Array<[string, string, string, string, string]> = [
    ['--qs-bg', '#0b0c14', '#0b1324', '#0d1614', '#160f11'],
    ['--qs-bg2', '#0f121c', '#10182d', '#121c1a', '#1d1416'],
    ['--qs-bg-start', '#0f111b', '—', '—', '—'],
    ['--qs-bg-end', '#07080f', '—', '—', '—'],
    ['--qs-panel', 'rgba(10,12,20,.92)', 'rgba(16,24,45,.88)', 'rgba(18,28,26,.87)', 'rgba(29,20,22,.88)'],
    ['--qs-panel2', 'rgba(8,10,16,.96)', 'rgba(11,19,36,.93)', 'rgba(13,22,20,.92)', 'rgba(22,15,17,.93)'],
    ['--qs-text', '#f3f0ea', '—', '—', '—'],
    ['--qs-muted', '#8b8fa2', '—', '—', '—'],
    ['--qs-rust', '#7a4533', '—', '—', '#b4684f'],
    ['--qs-line', 'var(--qs-overlay-06)', 'rgba(255,255,255,.065)', 'rgba(255,255,255,.063)', 'rgba(255,255,255,.06)'],
    ['--qs-blue', '#3b5e8d', '#5b7fc2', '—', '—'],
    ['--qs-lime', '#6fa858', '—', '—', '—'],
    ['--qs-sage', '—', '—', '#5d9b8b', '—'],
    ['--qs-glow-blue', '—', 'rgba(91,127,194,.22)', '—', '—'],
    ['--qs-glow-sage', '—', '—', 'rgba(93,155,139,.18)', '—'],
    ['--qs-glow-gold', '—', '—', '—', 'rgba(180,104,79,.12)'],
    ['--qs-glow-gold-06', '—', '—', '—', 'rgba(180,104,79,.06)'],
    ['--qs-glow-gold-08', '—', '—', '—', 'rgba(180,104,79,.08)'],
    ['--qs-glow-gold-15', '—', '—', '—', 'rgba(180,104,79,.15)'],
    ['--qs-rust-glow-18', '—', '—', '—', 'rgba(180,104,79,.18)'],
    ['--qs-rust-glow-28', '—', '—', '—', 'rgba(180,104,79,.28)'],
    ...(['--qs-codex-ai-voice-bg', '--qs-codex-ai-world-bg', '--qs-overlay-scrim', '--qs-kbd-bg'] as const).map(
      (name): [string, string, string, string, string] => {
        const value = {
          '--qs-codex-ai-voice-bg': 'rgba(99,102,241,0.06)',
          '--qs-codex-ai-world-bg': 'rgba(16,185,129,0.06)',
          '--qs-overlay-scrim': 'rgba(0,0,0,0.35)',
          '--qs-kbd-bg': 'rgba(255,255,255,0.1)',
        }[name];
        return [name, value, value, value, value];
      },
    ),
    ['--bg', '#0b0c14', '#0b1324', '#0d1614', '#160f11'],
    ['--bg-start', '#0f111b', '#0d1528', '#0f1a17', '#1a1214'],
    ['--bg-end', '#07080f', '#070b15', '#070d0b', '#090607'],
    ['--panel', 'as --qs-panel', 'as --qs-panel', 'as --qs-panel', 'as --qs-panel'],
    ['--panel2', 'as --qs-panel2', 'as --qs-panel2', 'as --qs-panel2', 'as --qs-panel2'],
    ['--line', 'var(--qs-overlay-06)', 'rgba(255,255,255,.065)', 'rgba(255,255,255,.063)', 'var(--qs-overlay-06)'],
    ['--text', '#f3f0ea', '#f0ede7', '#f0ede7', '#f0ede7'],
    ['--text-alt', '#cfd2de', '#c9cddb', '#c9cddb', '#c9cddb'],
    ['--muted', '#8b8fa2', '#8d91a3', '#8d91a3', '#8d91a3'],
    ['--gold', 'var(--qs-gold)', 'var(--qs-gold)', 'var(--qs-gold)', 'var(--qs-gold)'],
    ['--gold2', '#e3be6d', '#e3be6d', '#e3be6d', '#e3be6d'],
    ['--sage', '#4a7c6f', '#4a7c6f', '#5d9b8b', '#4a7c6f'],
    ['--sage-alt', '#79c3b2', '#79c3b2', '#79c3b2', '#79c3b2'],
    ['--blue', '#3b5e8d', '#5b7fc2', '#47658f', '#47658f'],
    ['--rust', '#7a4533', '#8b503b', '#8b503b', '#b4684f'],
    ['--rust-alt', '#bc735a', '#bc735a', '#bc735a', '#bc735a'],
    ['--rust-text', '#e2b4a5', '#e2b4a5', '#e2b4a5', '#e2b4a5'],
    ['--lime', '#6fa858', '#7fb66a', '#7fb66a', '#7fb66a'],
    ['--glow-blue', 'rgba(52,72,108,.22)', 'rgba(91,127,194,.22)', 'var(--qs-glow-blue)', 'var(--qs-glow-blue)'],
    ['--glow-blue-strong', 'rgba(52,72,108,.12)', 'rgba(91,127,194,.12)', 'var(--qs-glow-blue-strong)', 'var(--qs-glow-blue-strong)'],
    ['--glow-gold', 'rgba(212,168,71,.1)', 'rgba(212,168,71,.11)', 'rgba(212,168,71,.115)', 'rgba(180,104,79,.12)'],
    ['--glow-gold-strong', 'rgba(212,168,71,.06)', 'rgba(212,168,71,.065)', 'rgba(212,168,71,.068)', 'rgba(180,104,79,.08)'],
    ['--glow-sage', 'rgba(74,124,111,.07)', 'var(--qs-glow-sage)', 'rgba(93,155,139,.18)', 'var(--qs-glow-sage)'],
    ['--glow-soft', 'rgba(212,168,71,.02)', 'var(--qs-glow-soft)', 'rgba(212,168,71,.032)', 'rgba(180,104,79,.035)'],
    ['--shadow-lg', 'var(--qs-shadow-md)', 'rgba(0,0,0,.36)', 'rgba(0,0,0,.34)', 'rgba(0,0,0,.32)'],
    ['--shadow-md', 'rgba(0,0,0,.38)', 'rgba(0,0,0,.40)', 'rgba(0,0,0,.37)', 'rgba(0,0,0,.36)'],
    ['--color-accent', 'var(--qs-gold)', 'var(--qs-blue)', 'var(--qs-sage)', 'var(--qs-rust)'],
    ['--color-bg', 'var(--qs-bg)', 'var(--qs-bg)', 'var(--qs-bg)', 'var(--qs-bg)'],
    ['--color-text', 'var(--qs-text)', 'var(--qs-text)', 'var(--qs-text)', 'var(--qs-text)'],
  ];

  it.each(ids.map((id, column) => [id, column] as const))('%s carries exactly its column', (id, column) => {
    const own = BUILT_IN_REGISTRY[id].cssVars!;
    const expected: Record<string, string> = {};
    for (const [name, ...values] of table) {
      const value = values[column];
      if (value === '—') continue;
      expected[name] = value.startsWith('as ') ? (own[value.slice(3)] ?? '') : value;
    }
    expect(own).toEqual(expected);
  });

  it('literary-dark carries only the three --color-* aliases', () => {
    expect(BUILT_IN_REGISTRY['literary-dark'].cssVars).toEqual({
      '--color-accent': 'var(--qs-gold)',
      '--color-bg': 'var(--qs-bg)',
      '--color-text': 'var(--qs-text)',
    });
  });
});

describe('built-in token values', () => {
  const order = ['literary-dark', 'noir-ink', 'paper-light', 'sapphire-night', 'sage-dusk', 'ember-rust'];
  // '' : inherits literary-dark's value.
  const table: Array<[path: string, ...values: string[]]> = [
    ['color.bg', '#0e0e18', '#0b0c14', '#f4f1e8', '#0b1324', '#0d1614', '#160f11'],
    ['color.bg2', '#121522', '#0f121c', '#fbf8f0', '#10182d', '#121c1a', '#1d1416'],
    ['color.bgStart', '#111321', '#0f111b', '#f9f6ee', '#0d1528', '#0f1a17', '#1a1214'],
    ['color.bgEnd', '#0a0b13', '#07080f', '#e9e4d8', '#070b15', '#070d0b', '#090607'],
    ['color.panel', 'rgba(17,19,29,.86)', 'rgba(10,12,20,.92)', 'rgba(255,255,255,.95)', 'rgba(16,24,45,.88)', 'rgba(18,28,26,.87)', 'rgba(29,20,22,.88)'],
    ['color.panel2', 'rgba(11,13,21,.94)', 'rgba(8,10,16,.96)', 'rgba(248,245,235,.97)', 'rgba(11,19,36,.93)', 'rgba(13,22,20,.92)', 'rgba(22,15,17,.93)'],
    ['color.line', 'rgba(255,255,255,.07)', 'rgba(255,255,255,.06)', 'rgba(0,0,0,.28)', 'rgba(255,255,255,.065)', 'rgba(255,255,255,.063)', 'rgba(255,255,255,.06)'],
    ['color.text', '#f0ede7', '#f3f0ea', '#1f1c18', '', '', ''],
    ['color.textAlt', '#c9cddb', '#cfd2de', '#4a4641', '', '', ''],
    ['color.muted', '#8d91a3', '#8b8fa2', '#5a5550', '', '', ''],
    ['color.accent', '#d4a847', '', '#7f5b18', '#d4a847', '#d4a847', '#d4a847'],
    ['color.accent2', '#e3be6d', '', '#6b4d14', '#e3be6d', '#e3be6d', '#e3be6d'],
    ['color.semantic.success', '#7fb66a', '#6fa858', '#6a8f52', '', '', ''],
    ['color.semantic.error', '#8b503b', '#7a4533', '#9a5b43', '', '', '#b4684f'],
    ['color.semantic.warning', '#e0913a', '', '#8a4e12', '', '', ''],
    ['color.semantic.info', '#47658f', '#3b5e8d', '#3b5e8d', '#5b7fc2', '', ''],
    ['color.glow.gold', 'rgba(212,168,71,.12)', 'rgba(212,168,71,.1)', 'rgba(196,154,63,.18)', 'rgba(212,168,71,.11)', 'rgba(212,168,71,.115)', 'rgba(180,104,79,.12)'],
    ['color.glow.soft', 'rgba(212,168,71,.03)', 'rgba(212,168,71,.02)', 'rgba(196,154,63,.10)', '', 'rgba(212,168,71,.032)', 'rgba(180,104,79,.035)'],
    ['shadow.sm', '0 2px 4px rgba(0,0,0,.1)', '', '0 2px 4px rgba(80,70,60,.1)', '', '', ''],
    ['shadow.md', '0 4px 12px rgba(0,0,0,.15)', '', '0 4px 12px rgba(80,70,60,.25)', '', '', ''],
    ['shadow.lg', '0 12px 32px rgba(0,0,0,.2)', '', '0 12px 32px rgba(80,70,60,.22)', '', '', ''],
    ['shadow.xl', '0 20px 48px rgba(0,0,0,.25)', '', '0 20px 48px rgba(80,70,60,.28)', '', '', ''],
    ['border.subtle', 'rgba(255,255,255,.07)', '', 'rgba(0,0,0,.28)', '', '', ''],
    ['scrollbar.thumb', 'rgba(212,168,71,.35)', '', 'rgba(127,91,24,.35)', '', '', 'rgba(180,104,79,.35)'],
    ['scrollbar.track', 'rgba(255,255,255,.04)', '', 'rgba(0,0,0,.04)', '', '', ''],
    ['canvas.edge.color', '#d4a847', '', '#7f5b18', '#5b7fc2', '#5d9b8b', '#b4684f'],
    ['canvas.node.fill', 'rgba(17,19,28,.96)', '', 'rgba(255,255,255,.96)', '', '', ''],
    ['canvas.grid.color', 'rgba(255,255,255,.05)', '', 'rgba(0,0,0,.08)', '', '', ''],
  ];
  const at = (node: unknown, path: string) =>
    path.split('.').reduce<unknown>((n, key) => (n as Record<string, unknown> | undefined)?.[key], node);

  it('lists the six in their fixed order', () => {
    expect(BUILT_IN_THEMES.map((t) => t.id)).toEqual(order);
  });

  it.each(order.map((id, column) => [id, column] as const))('%s resolves to its column', (id, column) => {
    const resolved = resolveTheme(BUILT_IN_REGISTRY[id]);
    const wrong = table
      .map(([path, ...values]) => [path, values[column] || values[0], at(resolved, path)] as const)
      .filter(([, want, got]) => want !== got);
    expect(wrong).toEqual([]);
  });
});
