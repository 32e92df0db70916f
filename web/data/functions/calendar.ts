// Dated writing plans (one per date, across projects, as the calendar shows
// them) and appointments.
import { makeId } from '../ids';
import { changed, copy, removeWhere, state } from './context';
import { ensureStarted } from './startup';
import type { LocalAppointment, LocalWritingPlan } from './types';

export async function dbListWritingPlans(prefix: string): Promise<LocalWritingPlan[]> {
  ensureStarted();
  return copy(state.plans.filter((p) => p.date.startsWith(prefix)));
}

export async function dbUpsertWritingPlan(
  date: string,
  planType: LocalWritingPlan['planType'],
  projectId: string,
): Promise<LocalWritingPlan> {
  ensureStarted();
  let plan = state.plans.find((p) => p.date === date);
  if (plan) plan.planType = planType;
  else {
    plan = { id: makeId('plan'), projectId, date, planType };
    state.plans.push(plan);
  }
  changed(['writing-plans']);
  return copy(plan);
}

export async function dbDeleteWritingPlan(date: string): Promise<void> {
  ensureStarted();
  if (removeWhere(state.plans, (p) => p.date === date) === 0) return;
  changed(['writing-plans']);
}

export async function dbListAppointments(fromTs: number, toTs: number): Promise<LocalAppointment[]> {
  ensureStarted();
  return copy(state.appointments.filter((a) => a.startTs >= fromTs && a.startTs <= toTs));
}

export async function dbUpsertAppointment(appointment: Partial<LocalAppointment>): Promise<LocalAppointment> {
  ensureStarted();
  const given = copy(appointment);
  const index = given.id ? state.appointments.findIndex((a) => a.id === given.id) : -1;
  let stored: LocalAppointment;
  if (index >= 0) {
    const current = state.appointments[index];
    stored = { ...current, ...given, id: current.id, createdAt: current.createdAt };
    state.appointments[index] = stored;
  } else {
    stored = { ...(given as LocalAppointment), id: makeId('appt'), createdAt: Date.now() };
    state.appointments.push(stored);
  }
  changed(['appointments']);
  return copy(stored);
}

export async function dbDeleteAppointment(id: string): Promise<void> {
  ensureStarted();
  if (removeWhere(state.appointments, (a) => a.id === id) === 0) return;
  changed(['appointments']);
}
