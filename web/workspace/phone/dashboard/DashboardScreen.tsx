// The phone dashboard: the novels to continue, today's figures, the most
// recent novels and a new novel.
import '../screens.css';
import { useRef, useState, type TouchEvent } from 'react';
import { dbGetProjects, dbGetStats } from '../../../data/functions';
import logger from '../../../platform/logger';
import { BigButton, Card, ChromeButton, Eyebrow, Fab, ProgressRing, ScreenHeader, ScrollArea } from '../../../shell/phone/blocks';
import type { PhoneScreenProps } from '../../../shell/phone/screenProps';
import { useAppStore } from '../../../shell/store';
import { BottomSheet, Chip, Icon } from '../../../ui/kit';
import { usePullToRefresh } from '../../dashboard/hooks/usePullToRefresh';
import { novelCard, recentNovels, GENRES, GOALS } from '../model/novels';
import { NotificationsSheet, openAlerts } from '../NotificationsSheet';
import { useMobileText } from '../useMobileText';
import { createNovel, selectNovel } from './createNovel';

const PULL_ARM = 50;
const STRIP_MAX = 70;
const CAROUSEL_SWIPE = 50;

/** Reads the library and the figures again from this device's store. */
async function reloadLibrary(): Promise<void> {
  const [projects, stats] = await Promise.all([dbGetProjects(), dbGetStats()]);
  const state = useAppStore.getState();
  state.projects.setProjects(projects);
  state.setStats(stats);
}

function NewNovelSheet({ open, onClose, onCreated }: { open: boolean; onClose: () => void; onCreated: () => void }) {
  const m = useMobileText();
  const [title, setTitle] = useState('');
  const [genre, setGenre] = useState<string>(GENRES[0]);
  const [goal, setGoal] = useState<number>(75000);
  const [busy, setBusy] = useState(false);
  const create = async () => {
    setBusy(true);
    try {
      await createNovel({ title, genre, goal }, m('newNovelPlaceholder'));
      setTitle('');
      onCreated();
    } catch (error) {
      logger.error(`[mobile] novel not created: ${String(error)}`, 'mobile');
    } finally {
      setBusy(false);
    }
  };
  return (
    <BottomSheet open={open} onClose={onClose} title={m('newNovelTitle')}>
      <label className="qs-mob-field">
        <Eyebrow>{m('newNovelTitleLabel')}</Eyebrow>
        <input className="qs-mob-input" value={title} placeholder={m('newNovelPlaceholder')} onChange={(e) => setTitle(e.target.value)} />
      </label>
      <Eyebrow style={{ margin: '14px 0 8px' }}>{m('newNovelGenreLabel')}</Eyebrow>
      <div className="qs-mob-chips">
        {GENRES.map((g) => <Chip key={g} active={g === genre} onClick={() => setGenre(g)}>{g}</Chip>)}
      </div>
      <Eyebrow style={{ margin: '14px 0 8px' }}>{m('newNovelGoalLabel')}</Eyebrow>
      <div className="qs-mob-chips">
        {GOALS.map((g) => <Chip key={g} active={g === goal} onClick={() => setGoal(g)}>{`${g / 1000}k`}</Chip>)}
      </div>
      <div style={{ marginTop: 18 }}>
        <BigButton primary full disabled={busy} onClick={() => void create()} testId="mobile-create-novel">{m('newNovelCreate')}</BigButton>
      </div>
    </BottomSheet>
  );
}

export default function DashboardScreen({ go, toast }: PhoneScreenProps) {
  const m = useMobileText();
  const projects = useAppStore((s) => s.projects.projects);
  const stats = useAppStore((s) => s.stats);
  const unread = useAppStore((s) => s.notifications.filter((n) => !n.read).length);
  const [alerts, setAlerts] = useState(false);
  const [creating, setCreating] = useState(false);
  const [slide, setSlide] = useState(0);
  const swipeStart = useRef<number | null>(null);

  // Pull to refresh reads the library again from this device; no account sync exists to claim.
  const pull = usePullToRefresh({
    threshold: PULL_ARM,
    onRefresh: async () => {
      try {
        await reloadLibrary();
        toast(m('reloadedNow'));
      } catch (error) {
        logger.error(`[mobile] reload failed: ${String(error)}`, 'mobile');
        toast(m('reloadFailed'));
      }
    },
  });
  const strip = pull.refreshing ? 36 : Math.min(STRIP_MAX, pull.distance);

  const cards = projects.map(novelCard);
  const index = Math.min(slide, Math.max(0, cards.length - 1));
  const open = (id: string) => {
    selectNovel(id);
    go('editor');
  };
  const onCarouselStart = (e: TouchEvent) => {
    swipeStart.current = e.touches[0]?.clientX ?? null;
  };
  const onCarouselEnd = (e: TouchEvent) => {
    const start = swipeStart.current;
    const end = e.changedTouches[0]?.clientX;
    swipeStart.current = null;
    if (start === null || end === undefined || Math.abs(end - start) <= CAROUSEL_SWIPE) return;
    // The carousel keeps its own swipe from the tab bar's.
    e.stopPropagation();
    setSlide(Math.max(0, Math.min(cards.length - 1, index + (end < start ? 1 : -1))));
  };

  return (
    <>
      <ScreenHeader
        serif={false}
        title={m('dashboardTitle')}
        left={<span className="qs-mob-db-wordmark">Quillstead</span>}
        right={<ChromeButton icon="bell" badge={unread} aria-label={m('notifications')} onClick={() => openAlerts(setAlerts)} />}
      />
      <div className="qs-mob-db-pull" style={{ height: strip }} aria-hidden={strip === 0}>
        <Icon name="refresh" size={18} c="var(--qs-gold2)" style={{ transform: `rotate(${strip * 4}deg)`, animation: pull.refreshing ? 'qs-spin .9s linear infinite' : undefined }} />
      </div>
      <ScrollArea scrollRef={pull.containerRef}>
        <Eyebrow style={{ margin: '6px 0 10px' }}>{m('continueWriting')}</Eyebrow>
        {cards.length === 0 ? (
          <Card>
            <strong>{m('noNovelsTitle')}</strong>
            <p className="qs-mob-muted">{m('noNovelsBody')}</p>
          </Card>
        ) : (
          <div className="qs-mob-db-carousel" onTouchStart={onCarouselStart} onTouchEnd={onCarouselEnd}>
            <div className="qs-mob-db-track" style={{ transform: `translateX(-${index * 100}%)` }}>
              {cards.map((card) => (
                <div key={card.id} className="qs-mob-db-slide">
                  <div className="qs-mob-db-card qs-press" role="button" tabIndex={0} data-testid="mobile-novel-card" onClick={() => open(card.id)} style={{ background: card.cover.gradient }}>
                    <div className="qs-mob-db-glow" style={{ background: card.cover.glow }} />
                    <div className="qs-mob-db-card-title">{card.title}</div>
                    <div className="qs-mob-muted">{`${card.genre} · ${card.words.toLocaleString()} words`}</div>
                    <div className="qs-mob-db-card-row">
                      <ProgressRing value={card.words / card.goal} size={56}>
                        <span className="qs-mob-db-pct">{`${Math.round((card.words / card.goal) * 100)}%`}</span>
                      </ProgressRing>
                      <div style={{ flex: 1 }}>
                        <div>{`${card.words.toLocaleString()} / ${card.goal.toLocaleString()}`}</div>
                        <div className="qs-mob-muted">{m('updatedAt', { date: new Date(card.updated).toLocaleDateString() })}</div>
                      </div>
                      <BigButton primary size="sm" onClick={() => open(card.id)}>{m('write')}</BigButton>
                    </div>
                  </div>
                </div>
              ))}
            </div>
            {cards.length > 1 ? (
              <div className="qs-mob-db-dots">
                {cards.map((card, i) => (
                  <button key={card.id} type="button" aria-label={`Novel ${i + 1}`} className={`qs-mob-db-dot${i === index ? ' is-active' : ''}`} onClick={() => setSlide(i)} />
                ))}
              </div>
            ) : null}
          </div>
        )}
        <Eyebrow style={{ margin: '22px 0 10px' }}>{m('today')}</Eyebrow>
        <div className="qs-mob-db-stats">
          {[
            { icon: 'flame', color: 'var(--qs-rust-alt)', label: m('stats_sessions'), value: stats.sessions },
            { icon: 'pen', color: 'var(--qs-gold2)', label: m('stats_words'), value: stats.totalWords },
            { icon: 'check', color: 'var(--qs-lime)', label: m('stats_codex'), value: stats.codexEntries },
          ].map((item) => (
            <Card key={item.label} pad={12}>
              <Icon name={item.icon} size={16} c={item.color} />
              <div className="qs-mob-db-figure">{Number(item.value || 0).toLocaleString()}</div>
              <div className="qs-mob-muted">{item.label}</div>
            </Card>
          ))}
        </div>
        {projects.length > 0 ? <Eyebrow style={{ margin: '22px 0 10px' }}>{m('jumpBackIn')}</Eyebrow> : null}
        <div className="qs-mob-list">
          {recentNovels(projects).map((p) => (
            <button key={p.id} type="button" className="qs-mob-db-recent qs-press" onClick={() => open(p.id)}>
              <span className="qs-mob-db-emoji">{p.emoji || '📖'}</span>
              <span style={{ flex: 1, minWidth: 0 }}>
                <strong>{p.title}</strong>
                <span className="qs-mob-muted" style={{ display: 'block' }}>{`${(p.words || 0).toLocaleString()} words · ${p.genre}`}</span>
              </span>
              <Icon name="chevR" size={16} c="var(--qs-muted)" />
            </button>
          ))}
        </div>
        <div style={{ height: 80 }} />
      </ScrollArea>
      <Fab label={m('newNovel')} onClick={() => setCreating(true)} />
      <NotificationsSheet open={alerts} onClose={() => setAlerts(false)} />
      <NewNovelSheet
        open={creating}
        onClose={() => setCreating(false)}
        onCreated={() => {
          setCreating(false);
          toast(m('newNovelCreated'));
          go('editor');
        }}
      />
    </>
  );
}
